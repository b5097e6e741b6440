#include "Capture/EncoderFactory.h"

#include <algorithm>

#include <glog/logging.h>

#include <corebase/LogicError.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <mediahub/CoreManager.h>
#include <procbase/CodecFactoryException.h>

namespace Vorlix::Tarnwell {

namespace Tags = Conf::ExportTags;

namespace {

std::string videoCodecText(int id)
{
    switch (id) {
    case VideoCodecH264:
        return Conf::IFormatCodecVideo::CODEC_ID_H264;
    case VideoCodecMJPEG:
        return Conf::IFormatCodecVideo::CODEC_ID_MJPEG;
    default:
        return std::string();
    }
}

} // namespace

EncoderFactory::EncoderFactory(Platform platform)
    : m_platform(std::move(platform))
{ }

int EncoderFactory::QualityValue(int quality)
{
    return std::clamp(14 - 2 * quality, 4, 24);
}

RefPtr<Proc::ICodecFactory> EncoderFactory::Codecs() const
{
    return m_platform.codecs ? m_platform.codecs : Core::CoreManager::Instance().GetCodecFactory();
}

RefPtr<Proc::IEncoderFactory> EncoderFactory::Encoders() const
{
    return m_platform.encoders ? m_platform.encoders : Core::GetEncoderFactory();
}

void EncoderFactory::CheckAvailableCodecId(const std::string& codecId) const
{
    const RefPtr<Proc::ICodecFactory> codecs = Codecs();
    if (!codecs || codecs->GetEncoderNames(codecId, m_platform.container).empty()) {
        LOG(ERROR) << "Not find available codec implementation";
        throw Details::Decorate(Proc::CodecFactoryException()
                << ErrorDescription("Can't create encoder. All implementations disabled.")
                << ErrorTranscodingCode(Proc::CodecUnavailable) << Proc::ErrorCodecId(codecId),
            __func__, __FILE__, __LINE__);
    }
}

RefPtr<Proc::IEncodedStream> EncoderFactory::CreateVideoEncoder(
    const SP<Proc::IStreamVideo>& stream, const VideoEncoderContext& context)
{
    // The codec asked for may come twice; that is the order the capture program has always used.
    const int candidates[] = {context.codecId, VideoCodecH264, VideoCodecMJPEG};
    std::exception_ptr last;
    for (const int candidate : candidates) {
        const std::string id = videoCodecText(candidate);
        try {
            CheckAvailableCodecId(id);
            if (candidate != VideoCodecH264 && candidate != VideoCodecMJPEG)
                VORLIX_THROW_LOGIC("Bad codec id");
            Core::Property parameters("video_codec");
            parameters.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, id);
            parameters.SetChild(Tags::TAG_BITRATE_MODE, std::string(Tags::TAG_BITRATE_MODE_VBR));
            parameters.SetChild(Tags::TAG_GLOBAL_HEADER, true);
            parameters.SetChild(Tags::TAG_LIVE, true);
            Core::Property options(Tags::TAG_CODEC_OPTIONS_ENCODE);
            const long long q = QualityValue(context.quality);
            if (candidate == VideoCodecH264) {
                options.SetChild(Tags::TAG_PRESET, std::string(Tags::TAG_X264_PRESET_ULTRAFAST));
                options.SetChild(Tags::TAG_PROFILE, std::string(Tags::TAG_X264_PROFILE_BASELINE));
                options.SetChild(Tags::TAG_QUALITY, q);
                options.SetChild(Tags::TAG_MAX_I_FRAME_INTERVAL, 25LL);
                options.SetChild(Tags::TAG_MAX_B_FRAME_SEQUENCE, 0LL);
            } else {
                options.SetChild(Tags::TAG_QUALITY, q);
            }
            if (parameters.HasChild(Tags::TAG_QUALITY))
                parameters.SetChild(Tags::TAG_QUALITY, q);
            parameters[Tags::TAG_CODEC_OPTIONS_ENCODE] = options;
            return Encoders()->CreateEncoderVideo(stream, parameters);
        } catch (const Vorlix::Exception&) {
            long long width = 0;
            long long height = 0;
            if (stream)
                if (RefPtr<const Conf::IFormatCodecVideo> format = stream->GetFormatCodec()) {
                    width = format->GetFrameInfo().width;
                    height = format->GetFrameInfo().height;
                }
            LOG(ERROR) << "Error create all available video encoder's for codec (" << id
                       << ") with main frame size (width, height) (" << width << ", " << height << ")";
            last = std::current_exception();
        }
    }
    std::rethrow_exception(last);
}

RefPtr<Proc::IEncodedStream> EncoderFactory::CreateAudioEncoder(const SP<Proc::IStreamAudio>& stream)
{
    std::exception_ptr last;
    for (const char* id : {Conf::IFormatCodecAudio::CODEC_ID_AAC, Conf::IFormatCodecAudio::CODEC_ID_PCM_S16LE}) {
        try {
            CheckAvailableCodecId(id);
            RefPtr<Conf::IFormatCodecAudio> format = Conf::IFormatCodecAudio::Create();
            Core::Property parameters = format->GetProperty();
            parameters.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, std::string(id));
            parameters.SetChild(Tags::TAG_BITRATE_MODE, std::string(Tags::TAG_BITRATE_MODE_CBR));
            parameters.SetChild(Conf::IFormatCodec::TAG_BITRATE, 256000LL);
            parameters.SetChild(Tags::TAG_LOSSLESS, false);
            parameters.SetChild(Tags::TAG_GLOBAL_HEADER, true);
            parameters.SetChild(Tags::TAG_LIVE, true);
            return Encoders()->CreateEncoderAudio(stream, parameters);
        } catch (const Vorlix::Exception&) {
            LOG(ERROR) << "Error create all available audio encoder's for codec (" << id << ")";
            last = std::current_exception();
        }
    }
    std::rethrow_exception(last);
}

} // namespace Vorlix::Tarnwell
