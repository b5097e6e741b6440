#include "Composition/VideoStreamProvider.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Effect/EffectHelper.h"
#include "FrameToImage/FrameToImage.h"
#include "MediaSource/StreamBuilder.h"
#include "Overlay/TitleOverlayProvider.h"
#include "Resource/Controller.h"
#include "Resource/Object.h"

#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsFilters.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPixmap>
#include <QEasingCurve>
#include <QTimeLine>

#include <corebase/ScopedFunctionCall.h>
#include <overlaybridge/GraphicsSceneRenderer.h>
#include <overlaybridge/SceneTimeLine.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <climits>
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace Composition {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

int resizeMethod(int resizeMode)
{
    switch (resizeMode) {
    case Media::Video::Stretch:
        return Proc::SettingsResizer::Stretch;
    case Media::Video::Crop:
        return Proc::SettingsResizer::CropFill;
    default:
        return Proc::SettingsResizer::Letterbox;
    }
}

// Asks for a media's decoded stream for one snapshot; the request goes when the snapshot ends.
class SnapshotStreamRequester : public Stream::View<Media::Video, Proc::IStreamVideo>
{
public:
    SnapshotStreamRequester(std::string const& agentName, Media::Video const* source)
        : PubSub::Agent(agentName)
        , m_request(std::make_unique<Stream::VideoObject>())
    {
        m_request->source = source;
        m_request->isUsing = true;
        doAdd(m_request.get(), false);
    }
    ~SnapshotStreamRequester() override
    {
        doRemove(m_request.get());
        forget(m_request.get());
    }
    Stream::VideoObject const* request() const { return m_request.get(); }

private:
    std::unique_ptr<Stream::VideoObject> m_request;
};

class StandaloneEffectSorter : public Effect::EffectSorter
{
public:
    StandaloneEffectSorter()
        : PubSub::Agent("StandaloneEffectSorter")
    { }
};

} // namespace

Controller::VideoStreamProvider::VideoStreamProvider(std::string const& agentName)
    : PubSub::Agent(agentName)
    , Base(agentName)
{ }

Controller::VideoStreamProvider::~VideoStreamProvider()
{
    destroyAllEngines();
}

Proc::SettingsResizer Controller::VideoStreamProvider::projectResizeSettings(
    Composition::EngineVideo const* engine) const
{
    Media::Video const defaults;
    Media::Video const& video = engine && engine->stream && engine->stream->source ? *engine->stream->source : defaults;
    return Proc::SettingsResizer(static_cast<unsigned>(std::max(video.width, 0)),
        static_cast<unsigned>(std::max(video.height, 0)), 1, 1, resizeMethod(video.resizeMode), 4, 0, 0);
}

Proc::SettingsResizer const& Controller::VideoStreamProvider::previewResizeSettings() const
{
    m_previewResize
        = Proc::SettingsResizer(previewWidth, previewHeight, 1, 1, Proc::SettingsResizer::Letterbox, 4, 9, 0);
    return m_previewResize;
}

RefPtr<Proc::IStreamVideo> Controller::VideoStreamProvider::prepareStream(
    SlaveType const& slave, Composition::EngineVideo* engine)
{
    return buildStream(slave, engine, projectResizeSettings(engine));
}

bool Controller::VideoStreamProvider::generatePreview(SlaveType const& slave, Composition::EngineVideo*)
{
    return buildPreview(slave, previewResizeSettings(), "video");
}

void Controller::VideoStreamProvider::releaseSlaves(Composition::EngineVideo* engine)
{
    Base::releaseSlaves(engine);
    for (auto const& [name, request] : engine->overlayStreams) {
        slaveEngines.erase(request);
        auto resource = engine->overlayResources.find(name);
        if (resource != engine->overlayResources.end())
            delete resource->second;
        if (request)
            dropRequest(request);
    }
    engine->overlayStreams.clear();
    engine->overlayResources.clear();
}

void Controller::VideoStreamProvider::syncSlaves(Composition::EngineVideo* engine)
{
    Base::syncSlaves(engine);
    syncOverlayResources(engine);
}

void Controller::VideoStreamProvider::fillHoles(Composition::EngineVideo* engine)
{
    engine->fillerStreams.clear();
    // Only the main level keeps no gaps, and only once it holds a range.
    for (SlaveType const& slave : engine->slaves) {
        if (slave.range && slave.range->level == filledLevel) {
            fillHolesOf(engine, filledLevel);
            return;
        }
    }
}

void Controller::VideoStreamProvider::fillTransitions(Composition::EngineVideo* engine)
{
    std::set<int> levels;
    for (SlaveType const& slave : engine->slaves) {
        if (slave.range && slave.range->level != Composition::EngineVideo::TOP_LEVEL)
            levels.insert(slave.range->level);
    }
    placeTransitions<Proc::IEffectVideo>(engine, levels);
}

void Controller::VideoStreamProvider::fillSettings(Composition::EngineVideo* engine)
{
    Media::Video const* video = engine->stream->source;
    if (video && video->frameRateN > 0 && video->frameRateD > 0) {
        long long const divisor = std::gcd<long long, long long>(video->frameRateN, video->frameRateD);
        engine->frameRateFilter->SetSettings(
            Proc::SettingsFilterFrameRate(video->frameRateN / divisor, video->frameRateD / divisor));
    }
    setCutWindow(engine);
    updateOverlay(engine, {});
}

OverlayList Controller::VideoStreamProvider::usedOverlays(
    Composition::EngineVideo* engine, QSet<Media::OverlaySource const*> leftOut) const
{
    OverlayList list;
    for (auto const& [range, source] : overlayOfRange) {
        if (!range || range->parent != engine->composition || !range->enabled)
            continue;
        if (source && !leftOut.contains(source))
            list.insert({OverlayOrder {range->level, range->zValue}, TimedOverlay {source, range->from, range->to}});
    }
    return list;
}

void Controller::VideoStreamProvider::fillOverlay(RefPtr<Proc::GraphicsSceneOverlay> const& overlay,
    Vorlix::Conf::FrameInfo const& frame, long long duration, OverlayList const& overlays)
{
    if (!overlay)
        return;
    // Runs on the renderer's thread while this one waits, so the references stay valid.
    overlay->Configure([&frame, duration, &overlays](Proc::GraphicsSceneRenderer* renderer) {
        if (overlays.empty())
            return;
        auto* scene = Proc::GraphicsSceneRenderer::createScene(QRectF(0, 0, frame.width, frame.height), renderer);
        auto* timeline = new Proc::SceneTimeLine(static_cast<int>(duration), renderer);
        // Presets are built with their animations half way through, then rewound.
        timeline->setCurrentTime(static_cast<int>(duration * 0.5 + 0.5));
        Vorlix::Core::ScopedFunctionCall const rewind([timeline] { timeline->setCurrentTime(0); });
        for (auto const& [key, timed] : overlays) {
            Media::OverlaySource const& source = *timed.source;
            if (!source.overlay)
                continue;
            TitleOverlayProvider::instance()->createOverlayPreset(*source.overlay, static_cast<int>(timed.from),
                static_cast<int>(timed.to), static_cast<int>(source.sourcePosition),
                static_cast<int>(source.sourceDuration), timeline, scene, source.moveEnvelope);
        }
        renderer->setScene(scene);
        renderer->setTimeline(timeline);
    });
}

void Controller::VideoStreamProvider::updateOverlay(
    Composition::EngineVideo* engine, QSet<Media::OverlaySource const*> leftOut)
{
    Proc::SettingsResizer const resize = projectResizeSettings(engine);
    Vorlix::Conf::FrameInfo const frame(resize.width, resize.height);
    OverlayList const list = usedOverlays(engine, leftOut);
    fillOverlay(engine->overlayProvider, frame, mainLengthMs(engine->composition), list);
    for (auto const& [name, request] : engine->overlayStreams)
        m_videoOverlays.useStream(name, request ? request->impl : RefPtr<Proc::IStreamVideo>());
}

void Controller::VideoStreamProvider::syncOverlayResources(Composition::EngineVideo* engine)
{
    std::set<Overlay::Preset const*> presets;
    for (auto const& [key, timed] : usedOverlays(engine, {}))
        presets.insert(timed.source->overlay);
    std::set<std::string> wanted;
    for (Overlay::Preset const* preset : presets) {
        for (std::string const& name : VideoOverlayController::availableResources(preset))
            wanted.insert(name);
    }

    std::vector<std::string> gone;
    for (auto const& entry : engine->overlayStreams) {
        if (!wanted.count(entry.first))
            gone.push_back(entry.first);
    }
    for (std::string const& name : gone) {
        m_videoOverlays.releaseStream(name);
        Request const* request = engine->overlayStreams[name];
        engine->overlayStreams.erase(name);
        Resource::Video const* resource = nullptr;
        auto found = engine->overlayResources.find(name);
        if (found != engine->overlayResources.end()) {
            resource = found->second;
            engine->overlayResources.erase(found);
        }
        slaveEngines.erase(request);
        if (request)
            dropRequest(request);
        delete resource;
    }

    for (std::string const& name : wanted) {
        if (engine->overlayStreams.count(name))
            continue;
        Resource::Video const* resource = Resource::Controller::acquireVideo(name, engine->stream->source);
        engine->overlayResources[name] = resource;
        auto* request = new Request;
        request->source = resource ? resource->media : nullptr;
        request->isUsing = true;
        engine->overlayStreams[name] = request;
        slaveEngines[request] = engine;
        // Without a resource controller nothing serves it: the engine waits, as for any missing stream.
        if (request->source)
            Streams::doAdd(request, false);
    }
}

bool Controller::VideoStreamProvider::isEngine(Composition::EngineVideo const* engine) const
{
    for (auto const& [request, held] : engines) {
        if (held.get() == engine)
            return true;
    }
    return false;
}

Types::Image* Controller::VideoStreamProvider::createSnapshot(Media::Video const* video, long long time,
    CompositionSnapshotRequest::Level level, std::set<Composition::Range const*> const& excludedRanges)
{
    Composition::EngineVideo* engine = nullptr;
    for (auto const& [request, held] : engines) {
        if (held->composition && held->composition->video == video) {
            engine = held.get();
            break;
        }
    }
    if (!engine)
        return nullptr;
    // A pending rebuild runs first, so that the picture shows the latest edit.
    while (engine->dirty) {
        QCoreApplication::processEvents();
        // The events may have taken the engine away.
        if (!isEngine(engine) || !engine->composition)
            return nullptr;
    }

    try {
        engine->lock();
        Vorlix::Core::ScopedFunctionCall const unlock([engine] { engine->unlock(); });

        QSet<Media::OverlaySource const*> leftOut;
        bool unplaced = false;
        for (Composition::Range const* range : excludedRanges) {
            auto overlay = overlayOfRange.find(range);
            if (overlay != overlayOfRange.end()) {
                if (overlay->second)
                    leftOut.insert(overlay->second);
                continue;
            }
            if (!sourceOfRange.count(range))
                continue;
            for (SlaveType const& slave : engine->slaves) {
                if (slave.range != range)
                    continue;
                engine->mappedStreams.erase(slave.stream);
                unplaced = true;
                // The main level keeps no gap: black where the range was.
                if (range->level != filledLevel || !engine->mainMap)
                    continue;
                RefPtr<Proc::IStreamVideo> const black = engine->createEmptyStream((range->to - range->from) * 1000);
                if (!black)
                    continue;
                auto handle = engine->mainMap->AddStream(black, range->from * 1000, 0);
                handle->SetStartTime(range->from * 1000);
                engine->mappedStreams[slave.stream] = handle;
            }
        }
        if (!leftOut.isEmpty())
            updateOverlay(engine, leftOut);

        RefPtr<Proc::IStreamVideo> stream;
        switch (level) {
        case CompositionSnapshotRequest::MainMap:
            stream = engine->mainMap;
            break;
        case CompositionSnapshotRequest::TopMap:
            stream = engine->topMap;
            break;
        case CompositionSnapshotRequest::Overlays:
            stream = engine->overlayFilter;
            break;
        default:
            stream = engine->impl();
            break;
        }
        if (!stream)
            throw std::logic_error("Can not read frame from engine's stream");

        long long const saved = engine->topMap ? engine->topMap->GetPosition() : LLONG_MIN;
        stream->RequestSeek(time * 1000, RefPtr<Proc::IStreamVideo>());
        stream->DoSeek();
        Vorlix::Core::ScopedFunctionCall const seekBack([engine, saved] {
            if (saved == LLONG_MIN)
                return;
            try {
                RefPtr<Proc::IStreamVideo> const output = engine->impl();
                output->RequestSeek(saved, RefPtr<Proc::IStreamVideo>());
                output->DoSeek();
            } catch (std::exception const& error) {
                LOG(ERROR) << "Erorr while getting snapshot: " << boost::diagnostic_information(error);
            }
        });
        // The engine gets its ranges and overlays back on every way out, a failed read included.
        Vorlix::Core::ScopedFunctionCall const restore([this, engine, unplaced, &leftOut] {
            try {
                if (unplaced)
                    fillStreams(engine);
                if (!leftOut.isEmpty())
                    updateOverlay(engine, {});
            } catch (std::exception const& error) {
                LOG(ERROR) << "Erorr while getting snapshot: " << boost::diagnostic_information(error);
            }
        });

        RefPtr<Proc::IDataVideo> const frame = stream->Read();
        if (!frame)
            throw std::logic_error("Can not read frame from engine's stream");
        return frameToImage(frame, Qt::black);
    } catch (std::exception const& error) {
        LOG(ERROR) << "Erorr while getting snapshot: " << boost::diagnostic_information(error);
        return nullptr;
    }
}

Types::Image* Controller::VideoStreamProvider::createSnapshot(Composition::Range const* range, long long time,
    bool projectFrame, std::set<unsigned int> const& excludedEffects,
    std::deque<std::unique_ptr<Effect::Object const>> const& extraEffects,
    RangeSnapshotRequest::TransformationLevel transformationLevel)
{
    Composition::EngineVideo* engine = nullptr;
    for (auto const& [request, held] : engines) {
        if (held->composition && held->composition->ranges.count(range)) {
            engine = held.get();
            break;
        }
    }
    if (!engine)
        return nullptr;
    auto const overlay = overlayOfRange.find(range);
    auto const media = sourceOfRange.find(range);
    Media::OverlaySource const* o = overlay == overlayOfRange.end() ? nullptr : overlay->second;
    Media::Source<Media::Video> const* m = media == sourceOfRange.end() ? nullptr : media->second;
    if (static_cast<bool>(o) == static_cast<bool>(m))
        return nullptr;
    if (o)
        return overlaySnapshot(engine, range, o, time);
    return mediaSnapshot(engine, range, m, time, projectFrame, excludedEffects, extraEffects, transformationLevel);
}

Types::Image* Controller::VideoStreamProvider::overlaySnapshot(Composition::EngineVideo* engine,
    Composition::Range const* range, Media::OverlaySource const* overlay, long long time)
{
    try {
        RefPtr<Proc::GraphicsSceneOverlay> const provider(new Proc::GraphicsSceneOverlay());
        provider->SetRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        Proc::SettingsResizer const resize = projectResizeSettings(engine);
        Vorlix::Conf::FrameInfo const frame(resize.width, resize.height);
        Proc::CropInfo crop;
        // Where its items stand, without its movement key frames.
        Media::OverlaySource still;
        still.overlay = overlay->overlay;
        still.sourcePosition = overlay->sourcePosition;
        still.sourceDuration = overlay->sourceDuration;
        OverlayList list;
        list.insert({OverlayOrder {0, 0}, TimedOverlay {&still, range->from, range->to}});
        fillOverlay(provider, frame, mainLengthMs(engine->composition), list);
        RefPtr<Proc::IDataVideo> const picture = provider->GetPicture((range->from + time) * 1000, frame, crop);
        Types::Image* image = picture ? frameToImage(picture, Qt::transparent) : nullptr;
        if (image)
            return image;
        QPixmap empty(static_cast<int>(frame.width), static_cast<int>(frame.height));
        empty.fill(Qt::transparent);
        return new Types::Image(empty);
    } catch (std::exception const& error) {
        LOG(ERROR) << "Erorr while getting snapshot: " << boost::diagnostic_information(error);
        return nullptr;
    }
}

Types::Image* Controller::VideoStreamProvider::mediaSnapshot(Composition::EngineVideo* engine,
    Composition::Range const* range, Media::Source<Media::Video> const* media, long long time, bool projectFrame,
    std::set<unsigned int> const& excludedEffects, std::deque<std::unique_ptr<Effect::Object const>> const& extraEffects,
    RangeSnapshotRequest::TransformationLevel transformationLevel)
{
    SnapshotStreamRequester requester(agentName(), media->source);
    Stream::VideoObject const* request = requester.request();
    while (!request->isAvailable || !request->impl) {
        if (!sourceOfRange.count(range))
            return nullptr;
        QCoreApplication::processEvents();
        if (!isEngine(engine))
            return nullptr;
    }
    // The events processed meanwhile may have freed the source.
    auto const current = sourceOfRange.find(range);
    if (current == sourceOfRange.end() || !current->second)
        return nullptr;
    media = current->second;
    RefPtr<Proc::IStreamVideo> const decoded = request->impl;

    try {
        Media::Source<Media::Video> source(*media);
        source.fadeIn = 0;
        source.fadeOut = 0;
        source.effects.erase(std::remove_if(source.effects.begin(), source.effects.end(),
                                 [&](Effect::Object const* effect) {
                                     return effect && excludedEffects.count(effect->uniqueId);
                                 }),
            source.effects.end());
        for (auto const& extra : extraEffects)
            source.effects.push_back(extra.get());
        StandaloneEffectSorter sorter;
        sorter.sortEffects(source.effects);
        switch (transformationLevel) {
        case RangeSnapshotRequest::None:
            source.cropEnvelope = nullptr;
            source.moveEnvelope = nullptr;
            break;
        case RangeSnapshotRequest::Crop:
            source.moveEnvelope = nullptr;
            break;
        case RangeSnapshotRequest::Move:
            source.cropEnvelope = nullptr;
            break;
        default:
            break;
        }
        Proc::SettingsResizer resize = projectResizeSettings(engine);
        if (!projectFrame) {
            resize.method = Proc::SettingsResizer::SourceSize;
            auto const codec = decoded->GetFormatCodec();
            if (!codec)
                throw std::logic_error("Can not read frame from range's stream");
            Vorlix::Conf::FrameInfo const info = codec->GetFrameInfo();
            resize.width = info.width;
            resize.height = info.height;
            resize.aspectX = info.aspectX;
            resize.aspectY = info.aspectY;
        }
        Media::StreamBuilder<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> builder(
            &source, decoded, resize, (range->to - range->from) * 1000, engine->stream->source);
        RefPtr<Proc::IStreamVideo> const processed = builder.result;
        if (!processed)
            throw std::logic_error("Can not read frame from range's stream");
        processed->RequestSeek(time * 1000, RefPtr<Proc::IStreamVideo>());
        processed->DoSeek();
        RefPtr<Proc::IDataVideo> const frame = processed->Read();
        if (!frame)
            throw std::logic_error("Can not read frame from range's stream");
        return frameToImage(frame, Qt::transparent);
    } catch (std::exception const& error) {
        LOG(ERROR) << "Erorr while getting snapshot: " << boost::diagnostic_information(error);
        return nullptr;
    }
}

} // namespace Composition
