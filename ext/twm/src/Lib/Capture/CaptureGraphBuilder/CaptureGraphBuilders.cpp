#include "Capture/CaptureGraphBuilder/CaptureGraphBuilders.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include <glog/logging.h>

#include <corebase/LogicError.h>
#include <libVorlixAudIO/AudioDeviceManager.h>

namespace Vorlix::Tarnwell {

namespace {

bool isVideo(const Provider& provider)
{
    return provider.type & DeviceType::VideoCategory;
}

bool isAudio(const Provider& provider)
{
    return provider.type & DeviceType::AudioCategory;
}

void removeEqual(std::vector<Provider>& list, const Provider& provider)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Provider& p) { return p.uid == provider.uid; }),
        list.end());
}

std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == ':')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The nearest USB device (a folder with idVendor; interfaces have none) at or above a sysfs folder.
QString usbDeviceOf(const QString& canonical, const QString& devicesRoot)
{
    QString current = canonical;
    while (!current.isEmpty() && current.startsWith(devicesRoot) && current != devicesRoot) {
        if (QFileInfo::exists(current + "/idVendor"))
            return current;
        current = QFileInfo(current).path();
    }
    return QString();
}

bool sharesUsbDevice(const Provider& microphone, const Provider& camera, const DeviceTopology& topology)
{
    std::string audioPath;
    if (topology.audioSysfsPath)
        audioPath = topology.audioSysfsPath(microphone.uid);
    else if (AudIO::AudioDeviceManager* manager = AudIO::AudioDeviceManager::Instance())
        audioPath = manager->GetInputSysfsPath(microphone.uid);
    if (audioPath.empty())
        return false;
    const QString root = QDir(QString::fromStdString(topology.sysfsRoot)).canonicalPath();
    if (root.isEmpty())
        return false;
    const QString devicesRoot = root + "/devices";
    // Relative to the root whatever the sound server says, so no other tree is read.
    const QString micPath
        = QFileInfo(root + "/" + QString::fromStdString(audioPath).remove(QRegExp("^/+"))).canonicalFilePath();
    const QString node = QFileInfo(QString::fromStdString(camera.uid)).fileName();
    if (node.isEmpty() || node == "." || node == "..")
        return false;
    const QString camPath = QFileInfo(root + "/class/video4linux/" + node).canonicalFilePath();
    if (!micPath.startsWith(devicesRoot + "/") || !camPath.startsWith(devicesRoot + "/"))
        return false;
    if (!micPath.contains("/usb"))
        return false;
    const QString micDevice = usbDeviceOf(micPath, devicesRoot);
    return !micDevice.isEmpty() && micDevice == usbDeviceOf(camPath, devicesRoot);
}

} // namespace

void AbstractCaptureGraphBuilder::Cleanup()
{
    while (!m_sources.empty())
        m_sources.pop_back();
    while (!m_processors.empty())
        m_processors.pop_back();
}

void AbstractCaptureGraphBuilder::ValidateProviders(const std::vector<Provider>& providers)
{
    if (providers.empty())
        VORLIX_THROW_LOGIC("Empty providers list!");
    for (const Provider& provider : providers)
        if (provider.type == DeviceType::Invalid)
            VORLIX_THROW_LOGIC("Device type is not specified!");
}

void AbstractCaptureGraphBuilder::SplitProviders(
    const std::vector<Provider>& providers, std::vector<Provider>& video, std::vector<Provider>& audio)
{
    for (const Provider& provider : providers) {
        if (isAudio(provider))
            audio.push_back(provider);
        else if (isVideo(provider))
            video.push_back(provider);
    }
}

void AbstractCaptureGraphBuilder::RegisterMedia(
    const std::vector<MediaCreator::Media>& media, Proc::IProcessingEvents* events)
{
    for (const MediaCreator::Media& record : media) {
        for (const SP<ICaptureSource>& source : record.sources)
            AddCaptureSource(source);
        CreateAndRegisterStreamProcessor(record.streams, record.muxer, events);
    }
}

void AbstractCaptureGraphBuilder::CreateAndRegisterStreamProcessor(
    const std::vector<RefPtr<Proc::IEncodedStream>>& streams, const RefPtr<Proc::IMuxer>& muxer,
    Proc::IProcessingEvents* events)
{
    RefPtr<Proc::IStreamProcessor> processor = Proc::CreateStreamProcessor(streams, muxer);
    processor->SetEventsHandler(events);
    AddStreamProcessor(processor);
}

void AbstractCaptureGraphBuilder::Build(const Context& context, const std::function<void()>& createStreams)
{
    ValidateProviders(*context.providers);
    Cleanup();
    createStreams();
}

MixStreamCaptureGraphBuilder::MixStreamCaptureGraphBuilder(const std::shared_ptr<MediaCreator>& creator)
    : m_creator(creator)
{ }

void MixStreamCaptureGraphBuilder::BuildCaptureGraph(const Context& context)
{
    Build(context, [&] {
        std::vector<Provider> video;
        std::vector<Provider> audio;
        SplitProviders(*context.providers, video, audio);
        std::vector<MediaCreator::Media> media;
        m_creator->CreateMedia(media, *context.project, "primary", video, audio, *context.sourceContext);
        m_creator->CreateMuxers(media);
        RegisterMedia(media, context.events);
    });
}

TwxStreamCaptureGraphBuilder::TwxStreamCaptureGraphBuilder(
    const std::shared_ptr<MediaCreator>& creator, DeviceTopology topology)
    : m_creator(creator)
    , m_topology(std::move(topology))
{ }

void TwxStreamCaptureGraphBuilder::BuildCaptureGraph(const Context& context)
{
    Build(context, [&] {
        std::vector<Provider> video;
        std::vector<Provider> audio;
        SplitProviders(*context.providers, video, audio);
        std::vector<Provider> primaryVideo;
        std::vector<Provider> pipVideo;
        if (!video.empty()) {
            primaryVideo.push_back(video.front());
            removeEqual(video, primaryVideo.front());
        }
        if (!video.empty()) {
            pipVideo.push_back(video.front());
            removeEqual(video, pipVideo.front());
        }
        std::vector<Provider> primaryAudio;
        std::vector<Provider> pipAudio;
        std::vector<Provider> otherAudio;
        while (!audio.empty()) {
            const Provider a = audio.front();
            if (a.type == DeviceType::SystemAudio)
                primaryAudio.push_back(a);
            else if (a.type == DeviceType::Microphone && !pipVideo.empty()
                && pipVideo.front().type == DeviceType::WebCamera
                && IsMicrophoneFromWebcam(a, pipVideo.front(), m_topology))
                pipAudio.push_back(a);
            else
                otherAudio.push_back(a);
            removeEqual(audio, a);
        }
        std::vector<MediaCreator::Media> media;
        const ICaptureSourceFactory::Context& sources = *context.sourceContext;
        m_creator->CreateMedia(media, *context.project, "primary", primaryVideo, primaryAudio, sources);
        m_creator->CreateMedia(media, *context.project, "pip", pipVideo, pipAudio, sources);
        m_creator->CreateMedia(media, *context.project, "other", {}, otherAudio, sources);
        m_creator->CreateMuxers(media);
        RegisterMedia(media, context.events);
    });
}

bool TwxStreamCaptureGraphBuilder::IsMicrophoneFromWebcam(
    const Provider& microphone, const Provider& camera, const DeviceTopology& topology)
{
    VLOG(30) << "microphone: " << microphone;
    VLOG(30) << "camera: " << camera;
    if (microphone.type != DeviceType::Microphone || camera.type != DeviceType::WebCamera)
        return false;
    if (microphone.name == camera.name)
        return true;
    const std::vector<std::string> fields = splitFields(microphone.uid);
    // Linux sound-server uids have no colons: only the field tests need them.
    if (fields.size() >= 3) {
        if (fields[2] == camera.name)
            return true;
        const std::string location = camera.uid.size() > 2 ? camera.uid.substr(2, 8) : std::string();
        const std::string field4 = fields.size() >= 4 ? fields[3] : std::string();
        if (field4 == location)
            return true;
    }
    const bool shared = sharesUsbDevice(microphone, camera, topology);
    VLOG(30) << __PRETTY_FUNCTION__ << ": shares a USB device: " << shared;
    return shared;
}

SeparateStreamCaptureGraphBuilder::SeparateStreamCaptureGraphBuilder(const std::shared_ptr<MediaCreator>& creator)
    : m_creator(creator)
{ }

void SeparateStreamCaptureGraphBuilder::BuildCaptureGraph(const Context& context)
{
    Build(context, [&] {
        std::vector<MediaCreator::Media> media;
        for (const Provider& provider : *context.providers) {
            if (isVideo(provider) && !isAudio(provider))
                m_creator->CreateMedia(media, *context.project, "", {provider}, {}, *context.sourceContext);
            else if (isAudio(provider))
                m_creator->CreateMedia(media, *context.project, "", {}, {provider}, *context.sourceContext);
        }
        m_creator->CreateMuxers(media);
        RegisterMedia(media, context.events);
    });
}

CaptureGraphBuilderFactory::CaptureGraphBuilderFactory(const std::shared_ptr<CaptureGeneralSettings>& generalSettings,
    const std::shared_ptr<IMuxerFactory>& muxerFactory, const std::shared_ptr<IEncoderFactory>& encoderFactory,
    const std::shared_ptr<ICaptureSourceFactory>& captureSourceFactory)
    : m_generalSettings(generalSettings)
    , m_creator(std::make_shared<MediaCreator>(muxerFactory, encoderFactory, captureSourceFactory))
{ }

std::shared_ptr<ICaptureGraphBuilder> CaptureGraphBuilderFactory::CreateGraphBuilder()
{
    if (m_generalSettings->GetStreamsWriteMode() == SeparateStreams)
        return CreateTwxGraphBuilder();
    return CreateMixedGraphBuilder();
}

std::shared_ptr<ICaptureGraphBuilder> CaptureGraphBuilderFactory::CreateMixedGraphBuilder()
{
    return std::make_shared<MixStreamCaptureGraphBuilder>(m_creator.get());
}

std::shared_ptr<ICaptureGraphBuilder> CaptureGraphBuilderFactory::CreateTwxGraphBuilder()
{
    return std::make_shared<TwxStreamCaptureGraphBuilder>(m_creator.get(), m_topology);
}

std::shared_ptr<ICaptureGraphBuilder> CaptureGraphBuilderFactory::CreateSeparateGraphBuilder()
{
    return std::make_shared<SeparateStreamCaptureGraphBuilder>(m_creator.get());
}

} // namespace Vorlix::Tarnwell
