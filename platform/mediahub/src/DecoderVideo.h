#pragma once

#include "DecoderBase.h"

namespace Vorlix::Proc {

// The decoded pictures of one stream of a file; a seek lands on the frame that covers the target.
class DecoderVideo final : public DecoderBase<IStreamVideo, IDataVideo>
{
public:
    // Opens the decoder once to check it, on one thread; throws ProcessingError when it cannot. The
    // decoder that reads, on its threads, opens at the first read or seek.
    explicit DecoderVideo(RefPtr<RawStream> raw);
    ~DecoderVideo() override;

    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return m_codec; }

private:
    void configure(AVCodecContext& context) override;
    void seekTo(long long target) override;

    RefPtr<const Conf::IFormatCodecVideo> m_codec;
    long long m_dropUntil = Av::NoTime; // frames ending at or before it are skipped
    long long m_lastEnd = 0;
    long long m_frameLength = 40000;
    bool m_checking = false;
};

} // namespace Vorlix::Proc
