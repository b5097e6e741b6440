#include "Composition/VideoStreamProvider.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Connection/View.h"
#include "MediaSource/PreviewGenerator.h"
#include "MediaSource/StreamBuilder.h"
#include "MediaSource/TransitionSettingsRequester.h"
#include "Resource/Object.h"
#include "StaticPreview/Object.h"

#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsFilters.h>
#include <procbase/TimeToProgress.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <climits>
#include <numeric>

namespace Composition {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

// Announces a range's preview to whoever keeps a copy of it (the timeline's clips); the link does
// not outlive the call.
class PreviewAdder : public Connection::View<Composition::Range, StaticPreview::Object>
{
public:
    PreviewAdder(Composition::Range const* range, StaticPreview::Object const* preview)
        : PubSub::Agent("PreviewAdder")
    {
        addConnection(range, preview);
        removeConnection(range, preview);
    }
};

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

long long mainLengthMs(Composition::Object const* composition)
{
    return composition && composition->range ? composition->range->to - composition->range->from : 0;
}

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
    try {
        auto found = sourceOfRange.find(slave.range);
        if (found == sourceOfRange.end() || !slave.stream)
            return {};
        Media::StreamBuilder<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> builder(found->second,
            slave.stream->impl, projectResizeSettings(engine), (slave.range->to - slave.range->from) * 1000,
            engine->stream->source);
        return builder.result;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while stream preparing. Details:" << boost::diagnostic_information(error);
        return {};
    }
}

bool Controller::VideoStreamProvider::generatePreview(SlaveType const& slave, Composition::EngineVideo*)
{
    if (previewedRanges.count(slave.range))
        return false;
    try {
        auto found = sourceOfRange.find(slave.range);
        if (found == sourceOfRange.end() || !slave.stream)
            return false;
        Media::PreviewGenerator<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> generator(
            found->second, slave.stream->preview, previewResizeSettings());
        // A link to nothing would reach observers that copy what they are given.
        if (generator.preview) {
            PreviewAdder adder(slave.range, generator.preview.get());
        }
        previewedRanges.insert(slave.range);
        return true;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while video preview generating. Details:" << boost::diagnostic_information(error);
        return false;
    }
}

void Controller::VideoStreamProvider::detachEngine(Composition::EngineVideo* engine)
{
    Base::detachEngine(engine);
    if (engine->stream->isUsing)
        return;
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
    bool used = false;
    for (SlaveType const& slave : engine->slaves) {
        if (slave.range && slave.range->level == filledLevel) {
            used = true;
            break;
        }
    }
    if (!used)
        return;
    auto const map = engine->level2map(filledLevel);
    for (Composition::Range const& hole : engine->findHoles(filledLevel)) {
        RefPtr<Proc::IStreamVideo> const black = engine->createEmptyStream((hole.to - hole.from) * 1000);
        if (!black)
            continue;
        auto handle = map->AddStream(black, hole.from * 1000, 0);
        handle->SetStartTime(hole.from * 1000);
        engine->fillerStreams.append(handle);
    }
}

void Controller::VideoStreamProvider::fillTransitions(Composition::EngineVideo* engine)
{
    engine->mappedEffects.clear();
    std::set<int> levels;
    for (SlaveType const& slave : engine->slaves) {
        if (slave.range && slave.range->level != Composition::EngineVideo::TOP_LEVEL)
            levels.insert(slave.range->level);
    }
    for (int level : levels) {
        for (auto const& [range, transition] : transitionOfRange) {
            if (!range || range->level != level || range->parent != engine->composition || !range->enabled)
                continue;
            Transition::SettingsRequester requester(transition);
            // A kind the catalogue does not know has no settings: no effect.
            if (!requester.settings)
                continue;
            RefPtr<Proc::IEffect> const effect = engine->createTransitionEffect(requester.settings->GetClassId());
            RefPtr<Proc::IEffectVideo> const video = boost::dynamic_pointer_cast<Proc::IEffectVideo>(effect);
            if (!video)
                continue;
            video->SetProgress(Proc::TimeToProgress(0, 1000000, &Proc::TimeToProgress::Linear));
            video->SetSettings(*requester.settings);
            engine->mappedEffects.append(
                engine->level2map(level)->AddEffect(video, range->from * 1000, range->to * 1000));
        }
    }
}

void Controller::VideoStreamProvider::fillSettings(Composition::EngineVideo* engine)
{
    Media::Video const* video = engine->stream->source;
    if (video && video->frameRateN > 0 && video->frameRateD > 0) {
        long long const divisor = std::gcd<long long, long long>(video->frameRateN, video->frameRateD);
        engine->frameRateFilter->SetSettings(
            Proc::SettingsFilterFrameRate(video->frameRateN / divisor, video->frameRateD / divisor));
    }
    Request const* served = engine->stream;
    long long const start = served->from > 0 ? served->from * 1000 : 0;
    long long const end = served->to > 0 ? served->to * 1000 : mainLengthMs(engine->composition) * 1000;
    engine->cutController->SetSettings(Proc::SettingsFilterCutController(start, end, LLONG_MIN, false));
    updateOverlays(engine, {});
}

void Controller::VideoStreamProvider::syncOverlayResources(Composition::EngineVideo*)
{ }

void Controller::VideoStreamProvider::updateOverlays(
    Composition::EngineVideo*, std::set<Media::OverlaySource const*> const&)
{ }

} // namespace Composition
