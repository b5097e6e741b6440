#pragma once

#include <formatconf/SampleInfo.h>

#include "RawStream.h"
#include "StreamBase.h"

struct SwrContext;

namespace Vorlix::Proc {

// The decoded sound of one stream of a file, in the decoder's sample format (formats or layouts
// without a code are converted to planar float, mono or stereo). Opens the file on its own like
// DecoderVideo. Blocks are stamped from the stream's start; a seek trims the first block so that it
// starts at the target.
class DecoderAudio final : public AudioStreamBase
{
public:
    explicit DecoderAudio(RefPtr<RawStream> raw);
    ~DecoderAudio() override;

    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_codec; }

private:
    void openDecoder();
    void ensureOpen();
    void seekTo(long long time);
    bool receive();
    RefPtr<IDataAudio> convert(long long stamp);

    RefPtr<RawStream> m_raw;
    RefPtr<Conf::IFormatCodecAudio> m_codec;
    Av::FormatContextPtr m_format;
    Av::CodecContextPtr m_decoder;
    Av::PacketPtr m_packet;
    Av::FramePtr m_frame;
    SwrContext* m_resampler = nullptr;
    Conf::SampleInfo m_output;
    long long m_position = 0;
    long long m_pendingSeek = Av::NoTime;
    long long m_trimUntil = Av::NoTime;
    long long m_nextStamp = 0;
    bool m_draining = false;
    bool m_ended = false;
};

} // namespace Vorlix::Proc
