#include "MediaFileReader.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <initializer_list>
#include <string>
#include <thread>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IFormatFile.h>
#include <libSettings/SettingsFilters.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include "CaptureStreamSimple.h"
#include "MediaServices.h"
#include "StreamSplitterSimple.h"

namespace Vorlix::CaptuRE::AVCHD {

namespace {

bool cancelled(const TaskStateFlag& state)
{
    return state == TaskState::CancelRequested;
}

void reportStreamError(ICaptureSessionObservable* observable)
{
    if (observable)
        observable->PerformForEachEventHandler(
            &ICaptureSessionObserver::handleError, observable, ICaptureSessionObserver::ErrorStream);
}

// Logs the first tag the description lacks; the stream is read all the same.
void checkDescription(const Core::Property& description, const char* name, std::initializer_list<const char*> tags,
    int index, const ioPath& file)
{
    const char* missing = nullptr;
    if (description.GetName() != name)
        missing = name;
    for (auto tag = tags.begin(); !missing && tag != tags.end(); ++tag)
        if (!description.HasChild(*tag))
            missing = *tag;
    if (missing)
        LOG(ERROR) << "FormatCodec of stream[" << index << "] in source[" << file.string()
                   << "] does not contain requred parameter[" << missing << "]";
}

// A session reads the recording whole and decodes nothing else meanwhile: its decoder may use every
// core rather than the few a playback decoder takes.
void useAllCores(Proc::IStreamVideo& decoded)
{
    Core::Property settings = decoded.GetSettings();
    settings.SetChild(Proc::ICodecFactory::DECODER_THREADS_KEY,
        static_cast<long long>(std::max(1u, std::thread::hardware_concurrency())));
    decoded.Initialize(settings);
}

template <class T> RefPtr<IStreamProviderSplitter<T>> providerOf(const RefPtr<T>& stream)
{
    return StreamSplitterSimple<T>::Create(CaptureStreamSimple<T>::Create(stream));
}

void takeVideo(const Details::MediaServices& media, const RefPtr<Proc::IStreamRaw>& raw,
    const Core::Property& description, int index, const ioPath& file,
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>>& video, ICaptureSessionObservable* observable)
{
    using Conf::IFormatCodec;
    using Conf::IFormatCodecVideo;
    try {
        checkDescription(description, IFormatCodecVideo::TAG_FORMAT_CODEC_VIDEO,
            {IFormatCodec::TAG_BITRATE, IFormatCodec::TAG_CODEC_ID, IFormatCodecVideo::TAG_WIDTH,
                IFormatCodecVideo::TAG_HEIGHT, IFormatCodecVideo::TAG_ASPECTX, IFormatCodecVideo::TAG_ASPECTY,
                IFormatCodecVideo::TAG_FPS},
            index, file);
        if (!media.decodeVideo)
            return;
        const RefPtr<Proc::IStreamVideo> decoded = media.decodeVideo(raw);
        if (!decoded || !media.deinterlace)
            return;
        useAllCores(*decoded);
        const RefPtr<Proc::IStreamVideo> progressive = media.deinterlace(decoded);
        if (!progressive) {
            LOG(ERROR) << "Video stream corrupted.";
            return;
        }
        video = providerOf(progressive);
    } catch (const Exception& error) {
        LOG(ERROR) << "Failed to create video stream, error info: " << error.what();
        reportStreamError(observable);
    }
}

void takeAudio(const Details::MediaServices& media, const RefPtr<Proc::IStreamRaw>& raw,
    const Core::Property& description, int index, const ioPath& file,
    RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>>& audio, ICaptureSessionObservable* observable)
{
    using Conf::IFormatCodec;
    using Conf::IFormatCodecAudio;
    try {
        checkDescription(description, IFormatCodecAudio::TAG_FORMAT_CODEC_AUDIO,
            {IFormatCodec::TAG_BITRATE, IFormatCodec::TAG_CODEC_ID, IFormatCodecAudio::TAG_SAMPLE_RATE,
                IFormatCodecAudio::TAG_LAYOUT, IFormatCodecAudio::TAG_FRAME_SIZE, IFormatCodecAudio::TAG_SAMPLE_FORMAT},
            index, file);
        if (!media.decodeAudio)
            return;
        const RefPtr<Proc::IStreamAudio> decoded = media.decodeAudio(raw);
        if (!decoded) {
            LOG(ERROR) << "Audio stream corrupted.";
            return;
        }
        audio = providerOf(decoded);
    } catch (const Exception& error) {
        LOG(ERROR) << "Failed to create audio stream, error info: " << error.what();
        reportStreamError(observable);
    }
}

} // namespace

namespace Details {

MediaServices MediaLayer()
{
    MediaServices media;
    media.openSource = [](const std::string& path) { return ClientAPI::OpenSource(path); };
    const Core::CoreManager& core = Core::CoreManager::Instance();
    if (const RefPtr<Proc::ICodecFactory> codecs = core.GetCodecFactory()) {
        media.decodeVideo = [codecs](const RefPtr<Proc::IStreamRaw>& raw) { return codecs->CreateDecoderVideo(raw); };
        media.decodeAudio = [codecs](const RefPtr<Proc::IStreamRaw>& raw) { return codecs->CreateDecoderAudio(raw); };
    }
    if (const RefPtr<Proc::IFilterFactory> filters = core.GetFilterFactory()) {
        media.deinterlace = [filters](const RefPtr<Proc::IStreamVideo>& input) {
            return filters->CreateFilterVideo(input, Proc::SettingsDeinterlace(0, 1), Proc::ImplNames::DEFAULT);
        };
    }
    return media;
}

bool GetStreams(const MediaServices& media, const ioPath& file,
    RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>>* audio,
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>>* video, ICaptureSessionObservable* observable,
    const TaskStateFlag& state)
{
    if (cancelled(state))
        return false;
    try {
        const RefPtr<Proc::IStreamReader> source = media.openSource(file.string());
        if (cancelled(state) || !source)
            return false;

        const RefPtr<const Conf::IFormatFile> format = source->GetFormatFile();
        const Core::Property formatTree = format ? format->GetProperty() : Core::Property();
        const char* missing = nullptr;
        if (formatTree.GetName() != Conf::IFormatFile::TAG_FORMAT_FILE)
            missing = Conf::IFormatFile::TAG_FORMAT_FILE;
        else if (!formatTree.HasChild(Conf::IFormatFile::TAG_CONTAINER))
            missing = Conf::IFormatFile::TAG_CONTAINER;
        if (missing) {
            LOG(ERROR) << "FormatFile in source[" << file.string() << "] does not contain requred parameter[" << missing
                       << "]";
            reportStreamError(observable);
            return false;
        }

        const int count = source->GetStreamCount();
        for (int index = 0; index < count && !cancelled(state); ++index) {
            const RefPtr<Proc::IStreamRaw> raw = source->GetStream(index);
            const RefPtr<const Conf::IFormatCodec> codec = raw ? raw->GetFormatCodec() : nullptr;
            const Core::Property description = codec ? codec->GetProperty() : Core::Property();
            if (!codec || !description.HasChild(Conf::IFormatCodec::TAG_CODEC_ID)) {
                LOG(WARNING) << "FormatCodec of stream[" << index << "] in source[" << file.string()
                             << "] does not exist.";
                continue;
            }
            const int kind = raw->GetMediaType();
            if (kind == Proc::IStreamRaw::MediaVideo && video && !*video)
                takeVideo(media, raw, description, index, file, *video, observable);
            else if (kind == Proc::IStreamRaw::MediaAudio && audio && !*audio)
                takeAudio(media, raw, description, index, file, *audio, observable);
        }
        return !cancelled(state);
    } catch (const boost::exception& error) {
        LOG(ERROR) << "Error while openning file: " << boost::diagnostic_information(error);
    } catch (const std::exception& error) {
        LOG(ERROR) << "Error while openning file: " << error.what();
    } catch (...) {
        LOG(ERROR) << "Error while openning file: " << boost::current_exception_diagnostic_information();
    }
    return false;
}

RefPtr<Proc::IDataVideo> ReadFirstPicture(const MediaServices& media, const ioPath& file, const TaskStateFlag& state)
{
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>> video;
    if (!GetStreams(media, file, nullptr, &video, nullptr, state) || !video)
        return nullptr;
    // A preview runs on a pool thread: a failing read gives no picture rather than an escaping exception.
    try {
        const RefPtr<Proc::IStreamVideo> stream = video->GetStream(PREVIEWER, nullptr);
        if (!stream || cancelled(state))
            return nullptr;
        stream->RequestSeek(0, nullptr);
        stream->DoSeek();
        for (;;) {
            if (cancelled(state))
                return nullptr;
            if (RefPtr<Proc::IDataVideo> picture = stream->Read())
                return picture;
            const long long position = stream->GetPosition();
            if (position == LLONG_MIN || position >= stream->GetDuration())
                return nullptr;
        }
    } catch (const std::exception& error) {
        LOG(ERROR) << "Failed to read the first picture of " << file.string() << ": " << error.what();
    }
    return nullptr;
}

} // namespace Details

bool GetStreams(const ioPath& file, RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>>* audio,
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>>* video, ICaptureSessionObservable* observable,
    const TaskStateFlag& state)
{
    if (cancelled(state))
        return false;
    return Details::GetStreams(Details::MediaLayer(), file, audio, video, observable, state);
}

RefPtr<Proc::IDataVideo> ReadFirstPicture(const ioPath& file, const TaskStateFlag& state)
{
    if (cancelled(state))
        return nullptr;
    return Details::ReadFirstPicture(Details::MediaLayer(), file, state);
}

} // namespace Vorlix::CaptuRE::AVCHD
