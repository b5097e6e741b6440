#include "Capture/MediaCreator.h"

#include <glog/logging.h>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecVideo.h>
#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IFilterFactory.h>
#include <procbase/ImplNames.h>

#include "Capture/CaptureSource/AudioHelper.h"
#include "Capture/PipHelper.h"

namespace Vorlix::Tarnwell {

namespace {

// Restores the creator's context however CreateMedia ends.
class ContextScope
{
public:
    ContextScope(const ICaptureSourceFactory::Context*& slot, const ICaptureSourceFactory::Context* next)
        : m_slot(slot)
        , m_previous(slot)
    {
        m_slot = next;
    }
    ~ContextScope() { m_slot = m_previous; }

private:
    const ICaptureSourceFactory::Context*& m_slot;
    const ICaptureSourceFactory::Context* m_previous;
};

const char* pipPositionText(std::int32_t position)
{
    switch (position) {
    case PipUpperLeft:
        return "TopLeft";
    case PipUpperRight:
        return "TopRight";
    case PipLowerLeft:
        return "BottomLeft";
    default:
        return "BottomRight";
    }
}

} // namespace

MediaCreator::MediaCreator(const std::shared_ptr<IMuxerFactory>& muxerFactory,
    const std::shared_ptr<IEncoderFactory>& encoderFactory,
    const std::shared_ptr<ICaptureSourceFactory>& captureSourceFactory)
    : m_muxerFactory(muxerFactory)
    , m_encoderFactory(encoderFactory)
    , m_captureSourceFactory(captureSourceFactory)
{ }

MediaCreator::Media& MediaCreator::CurrentRecord(std::vector<Media>& media, const ioPath& path)
{
    for (Media& record : media)
        if (record.path == path)
            return record;
    media.push_back(Media {path, {}, {}, nullptr, {}});
    return media.back();
}

void MediaCreator::CreateMedia(std::vector<Media>& media, IProject& project, const std::string& name,
    const std::vector<Provider>& video, const std::vector<Provider>& audio, const ICaptureSourceFactory::Context& context)
{
    ContextScope scope(m_context, &context);
    m_current = nullptr;
    struct Clear
    {
        Media*& current;
        ~Clear() { current = nullptr; }
    } clear {m_current};

    if (!video.empty()) {
        m_current = &CurrentRecord(media, project.GetOutputPath(IProject::VideoOutput, name));
        AddStreamInfo(name, video);
        if (video.size() == 2)
            CreateDoubleVideoStream(video[0], video[1]);
        else if (video.size() == 1)
            CreateSingleVideoStream(video[0]);
    }
    m_current = nullptr;
    if (!audio.empty()) {
        m_current = &CurrentRecord(media, project.GetOutputPath(IProject::AudioOutput, name));
        AddStreamInfo(name, audio);
        if (audio.size() == 2)
            CreateDoubleAudioStream(audio[0], audio[1]);
        else if (audio.size() == 1)
            CreateSingleAudioStream(audio[0]);
    }
}

void MediaCreator::AddStreamInfo(const std::string& name, const std::vector<Provider>& providers)
{
    DeviceTypeId decidingBit = 0;
    for (const Provider& provider : providers) {
        if (provider.type & (DeviceType::VideoCategory | DeviceType::AudioCategory)) {
            decidingBit = provider.type & DeviceType::AudioCategory ? DeviceType::AudioCategory : DeviceType::VideoCategory;
            break;
        }
    }
    FormatFile::StreamInfo info;
    info.type = decidingBit == DeviceType::AudioCategory ? FormatFile::StreamInfo::Audio : FormatFile::StreamInfo::Video;
    info.index = -1;
    info.group = name;
    for (const Provider& provider : providers) {
        if (!info.name.empty())
            info.name += "+";
        info.name += provider.name;
    }
    info.scaleFactor = 1.0;
    info.pipScale = 0.2;
    if (decidingBit == DeviceType::VideoCategory) {
        info.scaleFactor = providers.front().scaleFactor;
        if (name == "pip") {
            info.pipScale = Settings().webCamera.size / 100.0;
            info.pipPosition = pipPositionText(Settings().webCamera.pos);
        }
    }
    m_current->streamInfos.push_back(info);
}

IEncoderFactory::VideoEncoderContext MediaCreator::EncoderContext() const
{
    return {static_cast<VideoCodecId>(Settings().video.codec), Settings().video.codecQuality};
}

void MediaCreator::CreateSingleVideoStream(const Provider& provider)
{
    LOG(INFO) << __PRETTY_FUNCTION__ << ": provider=" << provider;
    SP<IBrightloomSource> source = m_captureSourceFactory->CreateVideoCaptureSource(provider, *m_context);
    SP<Proc::IStreamVideo> video
        = ApplyResizeFilter(source, Settings().video.frameSizeId, provider.scaleFactor, Settings().video.resizeMethod);
    RefPtr<Proc::IEncodedStream> encoded = m_encoderFactory->CreateVideoEncoder(video, EncoderContext());
    m_current->sources.push_back(source);
    m_current->streams.push_back(encoded);
}

void MediaCreator::CreateDoubleVideoStream(const Provider& main, const Provider& pip)
{
    LOG(INFO) << __PRETTY_FUNCTION__ << ": mainProvider" << main << "; pipProvider" << pip;
    SP<IBrightloomSource> mainSource = m_captureSourceFactory->CreateVideoCaptureSource(main, *m_context);
    SP<IBrightloomSource> pipSource = m_captureSourceFactory->CreateVideoCaptureSource(pip, *m_context);
    SP<Proc::IStreamVideo> mainVideo = mainSource;
    if (Settings().video.ensureSourceSize)
        mainVideo = ApplyResizeFilter(mainVideo, Settings().video.frameSizeId, 1.0, Settings().video.resizeMethod);
    SP<Proc::IStreamVideo> mixed = PipHelper::CreateMixedStream(mainVideo, main.scaleFactor, pipSource,
        Settings().webCamera.size / 100.0, static_cast<PIPWebCamPos>(Settings().webCamera.pos));
    SP<Proc::IStreamVideo> out
        = ApplyResizeFilter(mixed, Settings().video.frameSizeId, main.scaleFactor, Settings().video.resizeMethod);
    RefPtr<Proc::IEncodedStream> encoded = m_encoderFactory->CreateVideoEncoder(out, EncoderContext());
    m_current->sources.push_back(mainSource);
    m_current->sources.push_back(pipSource);
    m_current->streams.push_back(encoded);
}

void MediaCreator::CreateSingleAudioStream(const Provider& provider)
{
    LOG(INFO) << __PRETTY_FUNCTION__ << ": provider=" << provider;
    SP<IAudioCaptureSource> source = m_captureSourceFactory->CreateAudioCaptureSource(provider, *m_context);
    RefPtr<Proc::IEncodedStream> encoded = m_encoderFactory->CreateAudioEncoder(source);
    m_current->sources.push_back(source);
    m_current->streams.push_back(encoded);
}

void MediaCreator::CreateDoubleAudioStream(const Provider& first, const Provider& second)
{
    LOG(INFO) << __PRETTY_FUNCTION__ << ": firstProvider" << first << "; secondProvider" << second;
    SP<IAudioCaptureSource> a = m_captureSourceFactory->CreateAudioCaptureSource(first, *m_context);
    SP<IAudioCaptureSource> b = m_captureSourceFactory->CreateAudioCaptureSource(second, *m_context);
    SP<IAudioCaptureSource> mixer = AudioHelper::CreateMixedStream(a, b);
    RefPtr<Proc::IEncodedStream> encoded = m_encoderFactory->CreateAudioEncoder(mixer);
    // The mixer drives its two inputs.
    m_current->sources.push_back(mixer);
    m_current->streams.push_back(encoded);
}

void MediaCreator::CreateMuxers(std::vector<Media>& media) const
{
    for (Media& record : media) {
        LOG(INFO) << __PRETTY_FUNCTION__ << ": media.path=" << record.path.string();
        const std::string metadata = FormatFile::GenerateMetadata(record.streamInfos);
        record.muxer = m_muxerFactory->CreateMuxer(record.path, metadata);
    }
}

std::pair<int, int> MediaCreator::ResizedSize(int width, int height, FrameSizeId id, double scale)
{
    int w = static_cast<int>(width * scale);
    int h = static_cast<int>(height * scale);
    if (id >= 0 && id <= 2) {
        for (int i = 0; i < id; ++i) {
            w /= 2;
            h /= 2;
        }
        w &= ~1;
        h &= ~1;
    }
    if (w < 16 || h < 16)
        return {0, 0};
    return {w, h};
}

SP<Proc::IStreamVideo> MediaCreator::ApplyResizeFilter(
    const SP<Proc::IStreamVideo>& stream, FrameSizeId id, double scale, ResizeMethod method) const
{
    RefPtr<const Conf::IFormatCodecVideo> format = stream ? stream->GetFormatCodec() : nullptr;
    if (!format)
        return stream;
    const Conf::FrameInfo info = format->GetFrameInfo();
    const auto [w, h] = ResizedSize(static_cast<int>(info.width), static_cast<int>(info.height), id, scale);
    if (w == 0)
        return stream;
    // The interpolation goes to the resizer's quality as it is: 4 is bicubic there, the rest bilinear.
    const int quality = method >= 0 && method <= 5 ? method : 0;
    const Proc::SettingsResizer resize(static_cast<unsigned>(w), static_cast<unsigned>(h), 1, 1,
        Proc::SettingsResizer::CropFill, quality, 0);
    const RefPtr<Proc::IFilterFactory> filters = Core::CoreManager::Instance().GetFilterFactory();
    SP<Proc::IStreamVideo> resized = filters->CreateClipFilterVideo(stream, resize, Proc::ImplNames::DEFAULT);
    if (!resized)
        VORLIX_THROW(InvalidArgumentException, "Cannot resize the recorded video");
    return resized;
}

SP<Proc::IStreamVideo> MediaCreator::PrepareMainStream(const SP<Proc::IStreamVideo>& stream) const
{
    if (!Settings().video.ensureSourceSize)
        return stream;
    return ApplyResizeFilter(stream, Settings().video.frameSizeId, 1.0, Settings().video.resizeMethod);
}

} // namespace Vorlix::Tarnwell
