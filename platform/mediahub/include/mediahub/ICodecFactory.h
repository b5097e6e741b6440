#pragma once

#include <string>
#include <vector>

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamRaw.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// Decoders of the streams of opened files.
class ICodecFactory : public virtual IRefCountable
{
public:
    // Names of the codec implementations for a codec id (IFormatCodec::TAG_CODEC_ID): encoders when
    // `encoders`, decoders when `decoders`. Empty when there is none, which means "not supported".
    virtual std::vector<std::string> GetCodecNames(const std::string& codecId, bool encoders, bool decoders) const = 0;
    // The encoders of the codec id whose output the container (a muxer name, "matroska", "mp4") can
    // store; an empty container takes every encoder, an unknown one none. Factories that know no
    // containers answer with every encoder.
    virtual std::vector<std::string> GetEncoderNames(const std::string& codecId, const std::string& container) const
    {
        (void)container;
        return GetCodecNames(codecId, true, false);
    }

    // A decoded stream of the raw stream, reading the file on its own; time 0 is the stream's start.
    // Null when the raw stream is not of that kind; throws Vorlix::Proc::ProcessingError when no
    // decoder can be opened for it. A batch reader that decodes nothing else may ask for more decoding threads
    // than playback uses: Initialize the stream, before its first read, with the integer child
    // DECODER_THREADS_KEY (0 or absent: the default).
    virtual RefPtr<IStreamVideo> CreateDecoderVideo(const RefPtr<IStreamRaw>& raw) const = 0;
    virtual RefPtr<IStreamAudio> CreateDecoderAudio(const RefPtr<IStreamRaw>& raw) const = 0;

    static constexpr const char* DECODER_THREADS_KEY = "decoderThreads";

protected:
    ~ICodecFactory() override = default;
};

} // namespace Vorlix::Proc
