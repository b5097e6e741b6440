#pragma once

#include <formatconf/SampleInfo.h>

#include "DecoderBase.h"

struct SwrContext;

namespace Vorlix::Proc {

// The decoded sound of one stream of a file, in the decoder's sample format (formats or layouts
// without a code are converted to planar float, mono or stereo). A seek trims the first block so
// that it starts at the target.
class DecoderAudio final : public DecoderBase<IStreamAudio, IDataAudio>
{
public:
    explicit DecoderAudio(RefPtr<RawStream> raw);
    ~DecoderAudio() override;

    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_codec; }

private:
    void validate(const AVCodecContext& context) override;
    void seekTo(long long target) override;
    RefPtr<IDataAudio> convert(long long stamp);

    RefPtr<Conf::IFormatCodecAudio> m_codec;
    SwrContext* m_resampler = nullptr;
    Conf::SampleInfo m_output;
    long long m_trimUntil = Av::NoTime;
    long long m_nextStamp = 0;
};

} // namespace Vorlix::Proc
