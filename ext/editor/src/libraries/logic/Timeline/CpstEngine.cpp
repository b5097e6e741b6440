#include "Timeline/CpstEngine.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Timeline/Changes.h"
#include "Timeline/Object.h"
#include "Timeline/SourceProvider.h"
#include "Timeline/TransitionEngine.h"
#include "Util/Scheduler.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace Timeline {

namespace {

// The first companion audio (track 48) of a clip, in the order of the link map; the index is made when first asked.
Timeline::Clip const* linkedAudio(Timeline::Object const* timeline, Timeline::Clip const* clip,
    std::optional<std::map<Timeline::Clip const*, Timeline::Clip const*>>& companions)
{
    if (!companions)
        companions = firstCompanions(*timeline);
    auto const found = companions->find(clip);
    return found == companions->end() ? nullptr : found->second;
}

bool playable(Timeline::Object const* timeline, Timeline::Clip const* clip)
{
    if (clip->broken || !clip->enabled)
        return false;
    return (timeline->hiddenTracks.empty() && timeline->mutedTracks.empty()) || !timeline->isDisabledByTrack(clip);
}

} // namespace

Controller::CpstEngine::CpstEngine(Controller& controller, Timeline::Object* timeline)
    : PubSub::Agent("Timeline::Controller")
    , m_controller(controller)
    , m_timeline(timeline)
    , m_composition(std::make_unique<Composition::Object>())
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<CpstEngine>>(this, &CpstEngine::scheduledUpdate, 0))
{
    Media::Video* const video = timeline;
    Media::Audio* const audio = timeline;
    Media::View<Media::Video>::doAdd(video, false);
    Media::View<Media::Audio>::doAdd(audio, false);
    m_composition->videos.insert(video);
    m_composition->video = video;
    m_composition->audios.insert(audio);
    m_composition->audio = audio;
    CompositionView::doAdd(m_composition.get(), false);
}

Controller::CpstEngine::~CpstEngine()
{
    m_scheduler.reset();
    Composition::Object const* const composition = m_composition.get();
    // Its removal walks the ranges it lists: they go after it.
    CompositionView::doRemove(composition);
    if (TransitionEngine* transitions = m_controller.transitionEngine())
        transitions->forget(composition);
    if (SourceProvider* provider = m_controller.sourceProvider())
        provider->dropComposition(composition);
    Media::View<Media::Video>::doRemove(static_cast<Media::Video const*>(m_timeline));
    Media::View<Media::Audio>::doRemove(static_cast<Media::Audio const*>(m_timeline));
    CompositionView::forget(composition);
}

void Controller::CpstEngine::markerChanged(Composition::Marker const*)
{ }

void Controller::CpstEngine::scheduleUpdate()
{
    // Whatever calls for the whole rebuild (a clip's transition, its switch) may change what the main track makes.
    m_plainMainTrack = false;
    m_scheduler->schedule();
}

void Controller::CpstEngine::scheduledUpdate()
{
    update(nullptr);
}

Composition::Object const* Controller::CpstEngine::activeComposition() const
{
    Composition::Range const* const main = m_composition->range;
    return main && main->to != main->from ? m_composition.get() : nullptr;
}

Composition::Object const* Controller::CpstEngine::update(
    Timeline::Object const* timeline, Timeline::Changes const* changes)
{
    Timeline::Object const* const source = timeline ? timeline : m_timeline;
    if (changes && m_built && touchesOnlyItsClips(*changes))
        return updateClips(source, *changes);
    std::set<Composition::Range const*> ranges;
    long long const length = buildComposition(source, ranges);
    m_built = true;
    m_length = length;
    m_plainMainTrack = std::none_of(source->clips.begin(), source->clips.end(),
        [](auto const& entry) { return makesGeneratedRanges(entry.first, entry.second); });
    return publish(&ranges, length);
}

bool Controller::CpstEngine::touchesOnlyItsClips(Timeline::Changes const& changes) const
{
    SourceProvider const* const provider = m_controller.sourceProvider();
    if (!provider || changes.hiddenTracksBefore || changes.mutedTracksBefore)
        return false;
    // Transitions, with their pieces and freeze frames, and black under overlays on the main track are made from
    // the whole main track: a change may move them only when there are none, before or after it.
    if (!m_plainMainTrack || provider->pool().hasUsed(m_composition.get()))
        return false;
    // The last whole rebuild found none on the main track; the change may have brought one.
    for (auto const& [clip, change] : changes.clips) {
        if (change.after && makesGeneratedRanges(clip, *change.after))
            return false;
    }
    return true;
}

bool Controller::CpstEngine::makesGeneratedRanges(Timeline::Clip const* clip, ClipTiming const& timing)
{
    return timing.track == TrackTypes::MainVideo
        && (clip->type == Timeline::Clip::OverlayClip || (clip->transition && timing.transitionHalf != 0));
}

std::vector<Timeline::Clip const*> Controller::CpstEngine::clipsToUpdate(
    Timeline::Object const* timeline, Timeline::Changes const& changes) const
{
    std::vector<Timeline::Clip const*> clips;
    clips.reserve(changes.clips.size() + changes.links.size());
    std::vector<Timeline::Clip const*> retracked;
    for (auto const& [clip, change] : changes.clips) {
        clips.push_back(clip);
        if (change.before && change.after && change.before->track != change.after->track)
            retracked.push_back(clip);
    }
    // Companion audio plays on a level and is switched by the track of its master.
    for (auto const& [slave, change] : changes.links)
        clips.push_back(slave);
    if (!retracked.empty()) {
        for (auto const& [slave, link] : timeline->links) {
            if (std::binary_search(retracked.begin(), retracked.end(), link.master, std::less<Timeline::Clip const*>()))
                clips.push_back(slave);
        }
    }
    if (!changes.links.empty() || !retracked.empty()) {
        std::sort(clips.begin(), clips.end(), std::less<Timeline::Clip const*>());
        clips.erase(std::unique(clips.begin(), clips.end()), clips.end());
    }
    return clips;
}

Composition::Object const* Controller::CpstEngine::updateClips(
    Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    SourceProvider* const provider = m_controller.sourceProvider();
    TransitionEngine* const transitions = m_controller.transitionEngine();
    if (transitions && transitions->keepsAnything(m_composition.get()))
        transitions->flushUnused(timeline, m_composition.get());
    std::vector<Composition::Range const*> leaving;
    std::vector<Composition::Range const*> coming;
    if (provider) {
        // Both run by address: the change set holds each of its clips' timings as they are now, other clips are
        // looked up.
        auto change = changes.clips.begin();
        for (Timeline::Clip const* clip : clipsToUpdate(timeline, changes)) {
            while (change != changes.clips.end() && std::less<Timeline::Clip const*>()(change->first, clip))
                ++change;
            ClipTiming const* timing = nullptr;
            if (change != changes.clips.end() && change->first == clip && change->second.after) {
                timing = &*change->second.after;
            } else {
                auto const found = timeline->clips.find(clip);
                timing = found == timeline->clips.end() ? nullptr : &found->second;
            }
            if (!timing || !playable(timeline, clip)) {
                Composition::Range const* const range = provider->clipRange(clip);
                if (range && m_composition->ranges.count(range))
                    leaving.push_back(range);
                continue;
            }
            RangeDesc const desc {timing->timestamp, timing->timestamp + timing->duration,
                Timeline::compositionLevel(timeline, clip, *timing), timing->trackLevel};
            Composition::Range const* const range = provider->updateClipTiming(clip, desc, *timing, timeline);
            if (range && !m_composition->ranges.count(range))
                coming.push_back(range);
        }
        provider->reconnectPendingClips();
    }
    long long const length = lengthAfter(timeline, changes);
    if (leaving.empty() && coming.empty())
        return publish(nullptr, length);
    // Ranges that leave are in the composition and ranges that come are not: the set changes, and is edited in
    // its one copy.
    Composition::Object const* const activeBefore = activeComposition();
    resizeMain(length);
    {
        auto edit = CompositionView::change(m_composition.get());
        for (Composition::Range const* range : leaving)
            edit->ranges.erase(range);
        edit->ranges.insert(coming.begin(), coming.end());
        if (Composition::Range const* const main = m_composition->range)
            edit->ranges.insert(main);
    }
    return announce(activeBefore);
}

long long Controller::CpstEngine::lengthAfter(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    // Every clip counts for the length, also one that does not play. Only a change that takes from a clip ending
    // at the length can shorten it; then the clips are walked again.
    auto const endOf
        = [](ClipTiming const& timing) { return timing.timestamp + timing.duration + timing.transitionHalf; };
    long long length = m_length;
    bool shortened = false;
    for (auto const& [clip, change] : changes.clips) {
        long long after = 0;
        if (change.after) {
            after = endOf(*change.after);
        } else {
            auto const now = timeline->clips.find(clip);
            after = now == timeline->clips.end() ? 0 : endOf(now->second);
        }
        if (change.before && endOf(*change.before) >= m_length && after < m_length)
            shortened = true;
        length = std::max(length, after);
    }
    if (shortened) {
        length = 0;
        for (auto const& [clip, timing] : timeline->clips)
            length = std::max(length, endOf(timing));
    }
    m_length = length;
    return length;
}

Composition::Object const* Controller::CpstEngine::publish(
    std::set<Composition::Range const*>* ranges, long long length)
{
    Composition::Range const* const main = m_composition->range;
    if (main && ranges)
        ranges->insert(main);
    Composition::Object const* const activeBefore = activeComposition();
    resizeMain(length);
    if (ranges && m_composition->ranges != *ranges) {
        auto edit = CompositionView::change(m_composition.get());
        edit->ranges = std::move(*ranges);
    }
    return announce(activeBefore);
}

void Controller::CpstEngine::resizeMain(long long length)
{
    Composition::Range const* const main = m_composition->range;
    if (main && main->to != length) {
        auto edit = RangeView::change(main);
        edit->to = length;
    }
}

Composition::Object const* Controller::CpstEngine::announce(Composition::Object const* activeBefore)
{
    Composition::Object const* const activeNow = activeComposition();
    if (activeNow != activeBefore || m_timeline->composition != activeBefore)
        m_controller.scheduleCpstUpdate();
    return activeNow;
}

long long Controller::CpstEngine::buildComposition(
    Timeline::Object const* timeline, std::set<Composition::Range const*>& ranges)
{
    Composition::Object const* const composition = m_composition.get();
    if (TransitionEngine* transitions = m_controller.transitionEngine())
        transitions->flushUnused(timeline, composition);
    if (SourceProvider* provider = m_controller.sourceProvider())
        provider->flushGeneratedRanges(composition);
    long long length = 0;
    BuildContext context = parseTimeline(timeline, length);
    buildTransitions(timeline, context, ranges);
    buildClips(timeline, context, ranges);
    buildFreeze(timeline, context, ranges);
    buildEmpty(timeline, context, ranges);
    return length;
}

Controller::CpstEngine::BuildContext Controller::CpstEngine::parseTimeline(
    Timeline::Object const* timeline, long long& length)
{
    BuildContext context;
    length = 0;
    // The clips in address order, as the context keeps them; the playable ones go in without a search each.
    std::vector<std::pair<Timeline::Clip const*, ClipTiming const*>> order;
    order.reserve(timeline->clips.size());
    for (auto const& entry : timeline->clips) {
        order.emplace_back(entry.first, &entry.second);
        // Every clip counts for the length, also one that does not play.
        length = std::max(length, entry.second.timestamp + entry.second.duration + entry.second.transitionHalf);
        if (playable(timeline, entry.first))
            context.clips.emplace_hint(context.clips.end(), entry.first, entry.second);
    }
    // Equal keys keep the order of `clips`.
    std::sort(order.begin(), order.end(), [](auto const& a, auto const& b) {
        auto const ka = std::tie(a.second->track, a.second->trackLevel, a.second->timestamp);
        auto const kb = std::tie(b.second->track, b.second->trackLevel, b.second->timestamp);
        return ka != kb ? ka < kb : std::less<Timeline::Clip const*>()(a.first, b.first);
    });

    std::optional<std::map<Timeline::Clip const*, Timeline::Clip const*>> companions;
    Timeline::Clip const* pendingFrom = nullptr;
    Timeline::Clip const* pendingLinked = nullptr;
    for (auto const& [clip, timing] : order) {
        if (timing->track != TrackTypes::MainVideo)
            continue;
        if (!context.clips.count(clip)) {
            pendingFrom = nullptr;
            pendingLinked = nullptr;
            continue;
        }
        if (pendingFrom) {
            if (pendingLinked)
                context.transitions[pendingLinked] = linkedAudio(timeline, clip, companions);
            context.transitions[pendingFrom] = clip;
            pendingFrom = nullptr;
            pendingLinked = nullptr;
        }
        if (clip->transition && timing->transitionHalf != 0) {
            pendingFrom = clip;
            int const strategy = int(clip->transition->strategy);
            pendingLinked = strategy == 0 || strategy == 2 ? linkedAudio(timeline, clip, companions) : nullptr;
            context.transitions[clip] = nullptr;
            if (pendingLinked)
                context.transitions[pendingLinked] = nullptr;
        }
    }
    return context;
}

void Controller::CpstEngine::buildTransitions(
    Timeline::Object const* timeline, BuildContext& context, std::set<Composition::Range const*>& ranges)
{
    TransitionEngine* const transitions = m_controller.transitionEngine();
    if (!transitions || context.transitions.empty())
        return;
    Composition::Object const* const composition = m_composition.get();
    auto const wanted = transitions->pass(composition).run(context, [&](Timeline::Clip const* clip) {
        return compositionLevel(timeline, clip);
    });
    for (auto const& [desc, transition] : wanted)
        ranges.insert(transitions->acquireTransitionRange(composition, desc, transition));
}

void Controller::CpstEngine::buildClips(
    Timeline::Object const* timeline, BuildContext& context, std::set<Composition::Range const*>& ranges)
{
    SourceProvider* const provider = m_controller.sourceProvider();
    if (!provider)
        return;
    Composition::Object const* const composition = m_composition.get();
    for (auto const& [clip, timing] : context.clips) {
        // Only companion audio needs a look at its master.
        int const level = timing.track == TrackTypes::VideoAudio ? compositionLevel(timeline, clip) : int(timing.track);
        RangeDesc desc {timing.timestamp, timing.timestamp + timing.duration, level, timing.trackLevel};
        Composition::Range const* const range = provider->updateClipTiming(clip, desc, timing, timeline);
        if (range)
            ranges.insert(range);
        if (clip->type == Timeline::Clip::OverlayClip && timing.track == TrackTypes::MainVideo) {
            // Black under an overlay that stands on the main track.
            RangeDesc black = desc;
            black.level = TrackTypes::MainVideo;
            context.empties.emplace_back(black, Timeline::Clip::VideoClip);
        }
    }
    provider->reconnectPendingClips();

    for (auto const& [clip, pieces] : context.pieces) {
        int const level = compositionLevel(timeline, clip);
        for (ClipTiming const& piece : pieces) {
            RangeDesc const desc {piece.timestamp, piece.timestamp + piece.duration, level, piece.trackLevel};
            if (clip->type == Timeline::Clip::VideoClip) {
                if (auto const* current = provider->videoSourceOf(clip)) {
                    SourceProvider::VideoSource copy = *current;
                    provider->mapSourceTiming(clip, piece, copy);
                    ranges.insert(provider->acquireMediaRange(composition, desc, copy));
                }
            } else if (clip->type == Timeline::Clip::AudioClip) {
                if (auto const* current = provider->audioSourceOf(clip)) {
                    SourceProvider::AudioSource copy = *current;
                    provider->mapSourceTiming(clip, piece, copy);
                    ranges.insert(provider->acquireMediaRange(composition, desc, copy));
                }
            }
        }
    }
}

void Controller::CpstEngine::buildFreeze(
    Timeline::Object const* timeline, BuildContext& context, std::set<Composition::Range const*>& ranges)
{
    SourceProvider* const provider = m_controller.sourceProvider();
    if (!provider)
        return;
    Composition::Object const* const composition = m_composition.get();
    for (auto const& [clip, amount] : context.headFreezes) {
        auto const found = context.clips.find(clip);
        if (found == context.clips.end())
            continue;
        ClipTiming const& timing = found->second;
        RangeDesc const desc {
            timing.timestamp - amount, timing.timestamp, compositionLevel(timeline, clip), timing.trackLevel};
        if (clip->type == Timeline::Clip::VideoClip) {
            if (auto const* current = provider->videoSourceOf(clip)) {
                SourceProvider::VideoSource copy = *current;
                copy.repeatFirstFrame = true;
                ranges.insert(provider->acquireMediaRange(composition, desc, copy));
            }
        } else if (clip->type == Timeline::Clip::AudioClip) {
            context.empties.emplace_back(desc, Timeline::Clip::AudioClip);
        } else if (clip->type == Timeline::Clip::OverlayClip) {
            context.empties.emplace_back(desc, Timeline::Clip::VideoClip);
        }
    }
    for (auto const& [clip, amount] : context.tailFreezes) {
        auto const found = context.clips.find(clip);
        if (found == context.clips.end())
            continue;
        ClipTiming const& timing = found->second;
        long long const end = timing.timestamp + timing.duration;
        RangeDesc const desc {end, end + amount, compositionLevel(timeline, clip), timing.trackLevel};
        if (clip->type == Timeline::Clip::VideoClip) {
            if (auto const* current = provider->videoSourceOf(clip)) {
                // Played backwards from the last visible frame, which then stands still.
                SourceProvider::VideoSource copy = *current;
                copy.repeatFirstFrame = true;
                copy.reversed = !copy.reversed;
                long long const from = copy.sourceDuration - copy.to;
                long long const to = copy.sourceDuration - copy.from;
                copy.from = from;
                copy.to = to;
                std::swap(copy.fadeIn, copy.fadeOut);
                ranges.insert(provider->acquireMediaRange(composition, desc, copy));
            }
        } else if (clip->type == Timeline::Clip::AudioClip) {
            context.empties.emplace_back(desc, Timeline::Clip::AudioClip);
        }
    }
}

void Controller::CpstEngine::buildEmpty(
    Timeline::Object const*, BuildContext& context, std::set<Composition::Range const*>& ranges)
{
    SourceProvider* const provider = m_controller.sourceProvider();
    if (!provider)
        return;
    Composition::Object const* const composition = m_composition.get();
    // The stored timeline's settings: they outlive the copy a rebuild may read from.
    Media::Video const& video = *m_timeline;
    Media::Audio const& audio = *m_timeline;
    for (auto const& [desc, type] : context.empties) {
        if (type == Timeline::Clip::AudioClip)
            ranges.insert(provider->acquireEmptyMediaRange(composition, desc, audio));
        else if (type == Timeline::Clip::VideoClip)
            ranges.insert(provider->acquireEmptyMediaRange(composition, desc, video));
    }
}

int Controller::CpstEngine::compositionLevel(Timeline::Object const* timeline, Timeline::Clip const* clip) const
{
    return Timeline::compositionLevel(timeline, clip);
}

} // namespace Timeline
