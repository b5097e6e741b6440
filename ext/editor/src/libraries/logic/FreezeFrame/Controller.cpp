#include "FreezeFrame/Controller.h"

#include "Animation/Item.h"
#include "Effect/Object.h"
#include "Error/TranscodingErrorText.h"
#include "Media/File.h"
#include "Serialize/Cloner.h"
#include "Stabilization/Object.h"
#include "Stream/StreamRequester.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <GeneratedFile.h>
#include <Settings.h>

#include <corebase/Exception.h>
#include <corebase/IoPathQt.h>
#include <formatconf/DataHelper.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IFormatFile.h>
#include <formatconf/IPreset.h>
#include <mediahub/ExportServices.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/FirstErrorEvents.h>
#include <procbase/IProcessingEvents.h>
#include <procbase/IStreamVideo.h>
#include <procbase/ProcessingError.h>
#include <procbase/TranscodingErrors.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace FreezeFrame {

using Requester = StreamRequester<Media::Video, Vorlix::Proc::IStreamVideo>;

class Controller::Pending
{
public:
    Timeline::Clip const* clip = nullptr;
    long long position = 0; // ms on the timeline
    std::unique_ptr<Requester> requester;
};

namespace {

namespace Conf = Vorlix::Conf;
namespace Core = Vorlix::Core;
namespace Proc = Vorlix::Proc;

char const* const kErrorTitle = QT_TRANSLATE_NOOP("QObject", "Freeze frame error");
char const* const kPositionFailure = QT_TRANSLATE_NOOP("QObject", "Can not set stream position.");

Types::String translated(char const* text)
{
    return Types::String(QCoreApplication::translate("QObject", text));
}

std::string diagnosticOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (...) {
        return boost::current_exception_diagnostic_information();
    }
}

// The clip's timing when the position lies on the clip (a clip covers its start, not its end) and its
// source can be told from it.
std::optional<Timeline::ClipTiming> timingAt(Timeline::Clip const* clip, long long position)
{
    Timeline::Object const* timeline = clip->timeline;
    if (!timeline)
        return std::nullopt;
    auto const found = timeline->clips.find(clip);
    if (found == timeline->clips.end())
        return std::nullopt;
    Timeline::ClipTiming const& timing = found->second;
    if (position < timing.timestamp || position >= timing.timestamp + timing.duration || timing.sourceDuration <= 0)
        return std::nullopt;
    return timing;
}

// Keeps the first failure of the image writer, told from the writer's thread or from the building.
class ProcessEvents final : public Proc::FirstErrorEvents
{
    std::exception_ptr fallback() const override
    {
        return std::make_exception_ptr(Proc::ProcessingError("The image writer failed", 0));
    }
    void noted(std::exception_ptr const& error) override
    {
        LOG(ERROR) << " Freeze Frame is failed " << diagnosticOf(error);
    }
};

// The video codec of the format's default preset.
std::string codecOfFormat(std::string const& format)
{
    Core::Property const preset = Conf::CreateDataHelper(Conf::IPreset::KEY_FORMAT, format)->GetDescription();
    Core::Property const* streams = preset.FindChild(Conf::IPreset::KEY_STREAMS);
    Core::Property const* first = streams ? streams->FindChild("0") : nullptr;
    Core::Property const* codec = first ? first->FindChild(Conf::IPreset::KEY_FILTER_VIDEO_CODEC) : nullptr;
    std::optional<std::string> const name
        = codec && !codec->GetChildren().empty() ? codec->GetChildren().front().GetString() : std::nullopt;
    if (!name || name->empty())
        VORLIX_THROW_CODE(
            Proc::ProcessingError, "No picture codec for the format '" + format + "'", Proc::CodecUnavailable);
    return *name;
}

// Encodes the frame into the file at `path` and waits for the writer; every failure reaches `events`.
void writeFrame(Vorlix::RefPtr<Proc::IDataVideo> const& frame, QString const& path, ProcessEvents& events)
{
    Vorlix::RefPtr<Proc::IStreamProcessor> processor;
    try {
        std::string const format = Settings::freezedFileFormat();
        std::string const codecName = codecOfFormat(format);
        Vorlix::RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
        Core::Property settings = codec->GetProperty();
        settings.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, codecName);
        Conf::CreateDataHelper(Conf::IPreset::KEY_FILTER_VIDEO_CODEC, codecName)->Adjust(settings);
        settings.SetChild(Conf::ExportTags::TAG_GLOBAL_HEADER, false);
        codec->SetProperty(settings);
        codec->SetFrameRate(1, 1);

        Vorlix::RefPtr<Conf::IFormatFile> file = Conf::IFormatFile::Create();
        Core::Property container = file->GetProperty();
        container.SetChild(Conf::IFormatFile::TAG_CONTAINER, format);
        file->SetProperty(container);

        Vorlix::ioPath output;
        Vorlix::innerFrom(output, path);
        Vorlix::RefPtr<Proc::IEncodedStream> encoder = Core::GetEncoderFactory()->CreateEncoderVideo(
            Proc::StreamOneFrameVideo::Create(frame), codec->GetProperty());
        Vorlix::RefPtr<Proc::IMuxer> muxer
            = Core::GetMuxerFactory()->CreateMuxer(file, Core::DataOutputFF::Create(output));
        processor = Proc::CreateStreamProcessor({encoder}, muxer);
        processor->SetEventsHandler(&events);
        processor->Start();
        processor->WaitUntilStopped();
        processor->SetEventsHandler(nullptr);
    } catch (...) {
        // Past this, no event of the run reaches `events`.
        if (processor) {
            processor->Stop();
            processor->WaitUntilStopped();
            processor->SetEventsHandler(nullptr);
        }
        events.OnException(std::current_exception());
    }
}

// An envelope that holds the source envelope's value at `step` for the whole still.
Animation::TransformationEnvelope const* frozenEnvelope(Animation::TransformationEnvelope const* source, double step)
{
    if (!source)
        return nullptr;
    auto* still = new Animation::TransformationEnvelope;
    still->addKeyValue(Animation::KeyValue<Transformation::Object>(0.5, source->valueAt(step)));
    return still;
}

} // namespace

Controller::Controller()
    : PubSub::Agent("FreezeFrame::Controller")
{
    Timeline::Details::ObjectViewBase::observerAdder().subscribeAll(
        Timeline::Details::ObjectViewBase::objectTypeName());
    subscribeAll(Timeline::Details::ObjectViewBase::objectTypeName());
}

Controller::~Controller()
{
    unsubscribeAll(Timeline::Details::ObjectViewBase::objectTypeName());
    Timeline::Details::ObjectViewBase::observerAdder().unsubscribeAll(
        Timeline::Details::ObjectViewBase::objectTypeName());
    // Their stream requests end while the bus still knows this controller.
    m_pending.clear();
}

void Controller::notify(Timeline::FreezeFrameRequest const& request)
{
    Timeline::Clip const* clip = request.clip;
    // Only a video clip has frames of its own; a still has nothing new to freeze.
    if (!clip || !clip->file || !clip->file->composition || clip->type != Timeline::Clip::VideoClip
        || clip->unlimitedDuration)
        return;
    // A play head beside the clip shows none of its frames.
    if (!timingAt(clip, request.time))
        return;
    auto const& tracks = clip->file->videoTracks;
    if (clip->mediaTrack < 0 || static_cast<std::size_t>(clip->mediaTrack) >= tracks.size()
        || !tracks[clip->mediaTrack])
        return;
    auto pending = std::make_unique<Pending>();
    pending->clip = clip;
    pending->position = request.time;
    Pending const* const raw = pending.get();
    pending->requester
        = std::make_unique<Requester>(tracks[clip->mediaTrack], [this, raw](Requester const*) { onStreamReady(raw); });
    m_pending.push_back(std::move(pending));
}

void Controller::clipRemoved(Timeline::Clip const* clip)
{
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                        [clip](std::unique_ptr<Pending> const& pending) { return pending->clip == clip; }),
        m_pending.end());
}

std::unique_ptr<Controller::Pending> Controller::take(Pending const* pending)
{
    auto const found = std::find_if(m_pending.begin(), m_pending.end(),
        [pending](std::unique_ptr<Pending> const& entry) { return entry.get() == pending; });
    if (found == m_pending.end())
        return {};
    std::unique_ptr<Pending> taken = std::move(*found);
    m_pending.erase(found);
    return taken;
}

void Controller::onStreamReady(Pending const* pending)
{
    // Deleting the freeze ends its stream request, whatever way this returns.
    std::unique_ptr<Pending> freeze = take(pending);
    if (!freeze)
        return;
    Timeline::Clip const* const clip = freeze->clip;
    long long const position = freeze->position;
    // The clip may have moved while its stream was on its way.
    std::optional<Timeline::ClipTiming> const found = timingAt(clip, position);
    if (!found)
        return;
    Timeline::ClipTiming const timing = *found;

    long long const inSource = position - timing.timestamp + timing.sourcePosition;
    double source = double(inSource) * (double(clip->sourceDuration) / double(timing.sourceDuration));
    if (timing.reversed)
        source = double(clip->sourceDuration) - source;

    Vorlix::RefPtr<Proc::IDataVideo> frame;
    try {
        Vorlix::RefPtr<Proc::IStreamVideo> const stream = freeze->requester->stream();
        if (!stream)
            VORLIX_THROW(Proc::ProcessingError, "The stream to freeze is empty");
        long long const back = stream->GetPosition();
        stream->RequestSeek(static_cast<long long>(source * 1000), nullptr);
        stream->DoSeek();
        frame = stream->Read();
        // A stream that cannot tell where it stood is left where the frame was.
        if (back != LLONG_MIN) {
            stream->RequestSeek(back, nullptr);
            stream->DoSeek();
        }
        if (!frame)
            VORLIX_THROW(Proc::ProcessingError, "No frame at " + std::to_string(source) + " ms of the source");
    } catch (...) {
        LOG(ERROR) << "Exception has been caught while positioning stream or reading frame to freeze. Details: "
                   << boost::current_exception_diagnostic_information();
        Types::String const title = translated(kErrorTitle);
        Types::String const text = translated(kPositionFailure);
        inform(&title, &text);
        return;
    }
    freeze.reset();

    Stabilization::Object const* stabilization = clip->stabilization;
    QString const original
        = stabilization && stabilization->pathOriginal ? QString(*stabilization->pathOriginal) : QString();
    QString const named = !original.isEmpty() ? original : clip->file->path ? QString(*clip->file->path) : QString();

    // Created here and exclusively, so that no file that appeared meanwhile is written over or removed.
    ProcessEvents events;
    QString why;
    QString const path
        = GeneratedFile::createExclusively([&] { return Settings::generateFreezedFilePath(named); }, 100, &why);
    if (path.isEmpty()) {
        try {
            VORLIX_THROW_CODE(Proc::ProcessingError,
                "Cannot create a file in " + Settings::exportPath().toStdString() + ": " + why.toStdString(),
                Proc::OutputNotCreatable);
        } catch (...) {
            events.OnException(std::current_exception());
        }
    } else {
        writeFrame(frame, path, events);
    }
    if (std::exception_ptr const error = events.error()) {
        if (!path.isEmpty()) {
            Vorlix::ioPath written;
            Core::RemoveFile(Vorlix::innerFrom(written, path));
        }
        Types::String const title = translated(kErrorTitle);
        Types::String const text = Error::describeTranscodingError(
            Proc::ProcessingError::MakeProcessingErrorFromException(error), Error::FreezeFrameContext);
        inform(&title, &text);
        return;
    }

    // The records the timeline takes: its controller copies the two texts while it adds them.
    Types::String const filePath(path);
    Types::String const fileName(QFileInfo(path).fileName());
    auto* file = new Media::File;
    file->path = &filePath;
    file->isOpening = true;

    long long const offset = position - timing.timestamp;
    double const step = double(inSource) / double(timing.sourceDuration);
    auto* image = new Timeline::Clip;
    image->type = Timeline::Clip::VideoClip;
    image->name = &fileName;
    image->enabled = true;
    image->volume = 100;
    image->file = file;
    image->unlimitedDuration = true;
    image->sourceDuration = Timeline::Clip::DEFAULT_IMAGE_CLIP_DURATION;
    Serialize::Cloner cloner;
    for (Effect::Object const* effect : clip->effects) {
        if (effect)
            image->effects.push_back(cloner.clone(effect));
    }
    // The still keeps the crop and the placement its frame had.
    image->cropEnvelope = frozenEnvelope(clip->cropEnvelope, step);
    image->moveEnvelope = frozenEnvelope(clip->moveEnvelope, step);

    Timeline::Object const* const timeline = clip->timeline;
    std::set<Timeline::Clip const*> before;
    for (auto const& entry : timeline->clips)
        before.insert(entry.first);
    splitClips(timeline, {{clip, offset}});

    // Over a picture in picture the still goes above the pieces the split made.
    int level = timing.trackLevel;
    if (timing.track == TrackTypes::OverlayVideo) {
        std::optional<int> highest;
        for (auto const& [piece, pieceTiming] : timeline->clips) {
            if (!before.count(piece))
                highest = std::max(highest.value_or(pieceTiming.trackLevel), pieceTiming.trackLevel);
        }
        if (highest)
            level = *highest + 1;
    }

    Timeline::ClipTiming still;
    still.track = timing.track;
    still.trackLevel = level;
    still.timestamp = position;
    still.sourceDuration = Timeline::Clip::DEFAULT_IMAGE_CLIP_DURATION;
    still.sourcePosition = 0;
    still.duration = Timeline::Clip::DEFAULT_IMAGE_CLIP_DURATION;
    auto chain = Timeline::Details::ObjectViewBase::timelineChange(timeline);
    chain->clips[image] = still;
}

} // namespace FreezeFrame
