#pragma once

#include "RawStream.h"
#include "StreamBase.h"

struct SwsContext;

namespace Vorlix::Proc {

// The decoded pictures of one stream of a file. It opens the file on its own when first read or
// sought, and again after ReleaseInternalData, continuing where it was. Frames are stamped from the
// stream's start; a seek lands on the frame that covers the target.
class DecoderVideo final : public VideoStreamBase
{
public:
    // Opens the decoder once to check it; throws ProcessingError when it cannot.
    explicit DecoderVideo(RefPtr<RawStream> raw);
    ~DecoderVideo() override;

    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return m_codec; }

private:
    void openDecoder();
    void ensureOpen();
    void close();
    void seekTo(long long time);
    // False at the end of the stream.
    bool receive();

    RefPtr<RawStream> m_raw;
    RefPtr<const Conf::IFormatCodecVideo> m_codec;
    Av::FormatContextPtr m_format;
    Av::CodecContextPtr m_decoder;
    Av::PacketPtr m_packet;
    Av::FramePtr m_frame;
    long long m_position = 0;
    long long m_pendingSeek = Av::NoTime;
    long long m_dropUntil = Av::NoTime; // frames ending at or before it are skipped
    long long m_lastEnd = 0;
    long long m_frameLength = 40000;
    bool m_draining = false;
    bool m_ended = false;
};

} // namespace Vorlix::Proc
