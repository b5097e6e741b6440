#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Serialize/Cloner.h"
#include "Stabilization/Object.h"
#include "Timeline/EngineCalls.h"
#include "Timeline/SelectionEngine.h"
#include "Timeline/StabSourceDesc.h"
#include "Transition/Object.h"

#include <cmath>
#include <list>

namespace Timeline {

namespace {

// Relative fuzzy compare of key times.
bool differs(double t, double x)
{
    return std::abs(t - x) * 1e12 > std::min(std::abs(t), std::abs(x));
}

template <class Envelope, class Map> void remap(Envelope* envelope, Map const& map)
{
    if (!envelope)
        return;
    for (auto& key : envelope->keyValues)
        key.step = map(key.step);
}

// Keeps the keys inside [lo, hi] and pins the ends to the values the envelope had there.
void trim(Animation::VolumeEnvelope* envelope, double lo, double hi)
{
    if (!envelope)
        return;
    Animation::VolumeEnvelope const copy(*envelope);
    envelope->keyValues.clear();
    for (auto const& key : copy.keyValues) {
        if (lo <= key.step && key.step <= hi)
            envelope->addKeyValue(key);
    }
    bool const none = envelope->keyValues.empty();
    bool const addFirst = none || differs(envelope->keyValues.front().step, lo);
    bool const addLast = none || differs(envelope->keyValues.back().step, hi);
    if (addFirst)
        envelope->addKeyValue({0.0, copy.valueAt(lo)});
    if (addLast)
        envelope->addKeyValue({1.0, copy.valueAt(hi)});
}

template <class T> T const* cloned(Serialize::Cloner& cloner, T const* object)
{
    return object ? cloner.clone(object) : nullptr;
}

} // namespace

Controller::StabSourceDesc::StabSourceDesc(Clip const* clip, Stabilization::Object const* settings)
    : m_clip(clip)
    , m_settings(std::make_unique<Stabilization::Object>())
{
    if (settings) {
        *m_settings = *settings;
        if (settings->pathOriginal)
            m_pathOriginal = Types::String(static_cast<QString const&>(*settings->pathOriginal));
        if (settings->pathStabilized)
            m_pathStabilized = Types::String(static_cast<QString const&>(*settings->pathStabilized));
    }
    m_settings->pathOriginal = nullptr;
    m_settings->pathStabilized = nullptr;
}

Controller::StabSourceDesc::StabSourceDesc(StabSourceDesc const& other)
    : m_clip(other.m_clip)
    , m_settings(std::make_unique<Stabilization::Object>(*other.m_settings))
    , m_pathOriginal(other.m_pathOriginal)
    , m_pathStabilized(other.m_pathStabilized)
{ }

Controller::StabSourceDesc& Controller::StabSourceDesc::operator=(StabSourceDesc const& other)
{
    m_clip = other.m_clip;
    *m_settings = *other.m_settings;
    m_pathOriginal = other.m_pathOriginal;
    m_pathStabilized = other.m_pathStabilized;
    return *this;
}

Controller::StabSourceDesc::~StabSourceDesc() = default;

void Controller::notify(ChangeStabilizationRequest const& request)
{
    auto const* timeline = static_cast<Object const*>(request.object);
    if (!timeline || !request.clip || !Details::ObjectViewBase::ownedPointer(timeline))
        return;
    m_stabPaths.push_back(std::make_unique<Types::String>(
        request.stabilizedPath ? static_cast<QString const&>(*request.stabilizedPath) : QString()));
    auto* file = new Media::File;
    file->path = m_stabPaths.back().get();
    file->length = request.duration;
    file->isOpening = true;
    m_stabTimelines[file] = timeline;

    auto& descs = stabSources[file];
    descs.emplace_back(request.clip, request.settings);
    for (auto const& [slave, link] : timeline->links) {
        if (link.master != request.clip)
            continue;
        auto const timing = timeline->clips.find(slave);
        if (timing != timeline->clips.end() && timing->second.track == TrackTypes::VideoAudio) {
            descs.emplace_back(slave, request.settings);
            break;
        }
    }
    EngineCalls::addFile(m_fileEngine.get(), file, timeline);
}

void Controller::scheduledStabilizedClipUpdate()
{
    // Each ready file goes to the timeline it was asked for; several files of one timeline make one change.
    std::vector<Object const*> order;
    std::map<Object const*, std::vector<Media::File const*>> byTimeline;
    std::vector<Media::File const*> orphans;
    for (auto const& entry : stabSources) {
        Media::File const* const file = entry.first;
        if (!file->isOpened)
            continue;
        Object const* timeline = nullptr;
        auto const recorded = m_stabTimelines.find(file);
        if (recorded != m_stabTimelines.end())
            timeline = recorded->second;
        else
            timeline = EngineCalls::fileTimeline(m_fileEngine.get(), file);
        if (!timeline || !Details::ObjectViewBase::ownedPointer(timeline)) {
            orphans.push_back(file);
            continue;
        }
        if (!byTimeline.count(timeline))
            order.push_back(timeline);
        byTimeline[timeline].push_back(file);
    }
    for (Media::File const* file : orphans) {
        stabSources.erase(file);
        m_stabTimelines.erase(file);
    }
    for (Object const* timeline : order)
        applyStabilizedFiles(timeline, byTimeline[timeline]);
}

void Controller::applyStabilizedFiles(Object const* timeline, std::vector<Media::File const*> const& files)
{
    std::list<StabSourceDesc> kept;
    std::vector<Clip const*> leaving;
    std::vector<Clip const*> newClips;
    {
        auto edit = ownChange(timeline);
        Object* const edited = edit.edited();
        for (Media::File const* file : files) {
            auto const pending = stabSources.find(file);
            if (pending == stabSources.end())
                continue;
            for (StabSourceDesc const& desc : pending->second) {
                Clip const* const clip = desc.clip();
                auto const found = edited->clips.find(clip);
                if (found == edited->clips.end())
                    continue;
                ClipTiming const timing = found->second;
                kept.push_back(desc);
                StabSourceDesc const& own = kept.back();

                Serialize::Cloner cloner;
                auto* next = new Clip(*clip);
                next->transition = cloned(cloner, clip->transition);
                next->overlay = cloned(cloner, clip->overlay);
                next->rhythm = cloned(cloner, clip->rhythm);
                next->effects.clear();
                for (Effect::Object const* effect : clip->effects)
                    next->effects.push_back(cloned(cloner, effect));
                auto* volume = clip->volumeEnvelope ? cloner.clone(clip->volumeEnvelope) : nullptr;
                auto* crop = clip->cropEnvelope ? cloner.clone(clip->cropEnvelope) : nullptr;
                auto* move = clip->moveEnvelope ? cloner.clone(clip->moveEnvelope) : nullptr;
                next->volumeEnvelope = volume;
                next->cropEnvelope = crop;
                next->moveEnvelope = move;
                next->file = file;
                next->mediaTrack = 0;
                next->stabilization = nullptr;

                ClipTiming nextTiming = timing;
                // A clip without source length plays at its own speed.
                double const r = clip->sourceDuration > 0
                    ? double(timing.sourceDuration) / double(clip->sourceDuration)
                    : 1.0;
                bool const stabilizing = !own.pathOriginal().isEmpty() && !own.pathStabilized().isEmpty()
                    && (!file->path || *file->path != own.pathOriginal());
                if (stabilizing) {
                    auto* settings = new Stabilization::Object(own.settings());
                    settings->pathOriginal = &own.pathOriginal();
                    settings->pathStabilized = file->path;
                    next->stabilization = settings;
                    if (!clip->stabilization && r > 0 && timing.sourceDuration > 0) {
                        next->sourceDuration = static_cast<long long>(double(timing.duration) / r);
                        double const s = double(timing.sourcePosition) / double(timing.sourceDuration);
                        double const k = next->sourceDuration > 0
                            ? double(clip->sourceDuration) / double(next->sourceDuration)
                            : 1.0;
                        auto const map = [s, k](double t) { return (t - s) * k; };
                        remap(volume, map);
                        trim(volume, 0.0,
                            (double(timing.sourcePosition + timing.duration) / double(timing.sourceDuration) - s)
                                * k);
                        remap(crop, map);
                        remap(move, map);
                        nextTiming.sourceDuration = timing.duration;
                        nextTiming.sourcePosition = 0;
                    }
                } else if (clip->stabilization && clip->stabilization->sourceDurationOriginal > 0) {
                    long long const p = clip->stabilization->sourcePositionOriginal;
                    long long const q = clip->stabilization->sourceDurationOriginal;
                    auto const shifted = static_cast<long long>(double(timing.sourcePosition) + r * double(p));
                    auto const whole = static_cast<long long>(r * double(q));
                    nextTiming.sourcePosition = timing.reversed ? whole - (shifted + timing.duration) : shifted;
                    nextTiming.sourceDuration = whole;
                    next->sourceDuration = q;
                    double const a = double(p) / double(q);
                    double const b = double(clip->sourceDuration) / double(q);
                    auto const map = [a, b](double t) { return t * b + a; };
                    remap(volume, map);
                    trim(volume, a, a + b);
                    remap(crop, map);
                    remap(move, map);
                }

                for (auto& [slave, link] : edited->links) {
                    if (link.master == clip)
                        link.master = next;
                }
                auto const ownLink = edited->links.find(clip);
                if (ownLink != edited->links.end()) {
                    Link const moved = ownLink->second;
                    edited->links.erase(ownLink);
                    edited->links[next] = moved;
                }
                edited->clips.erase(clip);
                edited->clips[next] = nextTiming;
                newClips.push_back(next);
            }
            stabSources.erase(file);
            m_stabTimelines.erase(file);
        }
        processClipsAdded(timeline, edited);
        processClipsChanges(timeline, edited);
        selectionEngine()->verify(timeline, edited);
        leaving = leavingClips(timeline, edited);
    }
    cleanup(leaving);

    if (newClips.empty() || !timeline->selection)
        return;
    if (!Selection::View<Clip>::knows(timeline->selection))
        Selection::View<Clip>::observe(timeline->selection);
    auto selection = Selection::View<Clip>::change(timeline->selection);
    for (Clip const* clip : newClips) {
        if (timeline->clips.count(clip))
            selection->items.insert(clip);
    }
}

} // namespace Timeline
