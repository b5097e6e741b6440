#pragma once

#include <cstdint>
#include <string>

#include <corebase/RefCountable.h>
#include <mediahub/ExportServices.h>
#include <mediahub/ICodecFactory.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Tarnwell {

// Video codecs of a recording.
enum VideoCodecId : std::int32_t {
    VideoCodecH264 = 0,
    VideoCodecMJPEG = 1,
};

// Makes the encoders of a recording's streams.
class IEncoderFactory
{
public:
    struct VideoEncoderContext
    {
        VideoCodecId codecId = VideoCodecH264;
        std::int32_t quality = 0;
    };

    virtual ~IEncoderFactory() = default;
    virtual RefPtr<Proc::IEncodedStream> CreateAudioEncoder(const SP<Proc::IStreamAudio>& stream) = 0;
    virtual RefPtr<Proc::IEncodedStream> CreateVideoEncoder(
        const SP<Proc::IStreamVideo>& stream, const VideoEncoderContext& context)
        = 0;
};

// Fast H.264 or Motion JPEG, AAC or 16-bit PCM, each falling back to the next codec when the one
// asked for cannot be used. Encoders keep the capture stamps of their live input.
class EncoderFactory : public IEncoderFactory
{
public:
    // Where codecs come from; empty members take the media layer's. With a container ("matroska",
    // "mp4") only codecs that the container can store count as available.
    struct Platform
    {
        std::string container;
        RefPtr<Proc::ICodecFactory> codecs;
        RefPtr<Proc::IEncoderFactory> encoders;
    };

    EncoderFactory() = default;
    explicit EncoderFactory(Platform platform);

    // Throws the failure of the last codec tried (a Proc::CodecFactoryException when none is
    // available).
    RefPtr<Proc::IEncodedStream> CreateAudioEncoder(const SP<Proc::IStreamAudio>& stream) override;
    // Also throws std::logic_error "Bad codec id" for a codec id other than H.264 and Motion JPEG.
    RefPtr<Proc::IEncodedStream> CreateVideoEncoder(
        const SP<Proc::IStreamVideo>& stream, const VideoEncoderContext& context) override;

    // The encoder's quality value of a capture quality: 14 - 2 * quality within 4 to 24.
    static int QualityValue(int quality);

private:
    void CheckAvailableCodecId(const std::string& codecId) const;
    RefPtr<Proc::ICodecFactory> Codecs() const;
    RefPtr<Proc::IEncoderFactory> Encoders() const;

    Platform m_platform;
};

} // namespace Vorlix::Tarnwell
