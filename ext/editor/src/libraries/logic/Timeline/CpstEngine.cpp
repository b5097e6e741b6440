#include "Timeline/CpstEngine.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Timeline/Changes.h"
#include "Timeline/Object.h"
#include "Timeline/SourceProvider.h"
#include "Timeline/TransitionEngine.h"
#include "Timeline/Util/AscendingSeek.h"
#include "Timeline/Util/SortRuns.h"
#include "Util/Scheduler.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace Timeline {

namespace {

// A tail freeze plays the clip backwards from its last visible frame, which then stands still.
SourceProvider::VideoSource tailFreezeOf(SourceProvider::VideoSource source)
{
    source.repeatFirstFrame = true;
    source.reversed = !source.reversed;
    long long const from = source.sourceDuration - source.to;
    long long const to = source.sourceDuration - source.from;
    source.from = from;
    source.to = to;
    std::swap(source.fadeIn, source.fadeOut);
    return source;
}

using Timeline::Util::seek;
using Companions = std::map<Timeline::Clip const*, Timeline::Clip const*>;

// The first companion audio (track 48) of a clip, in the order of the link map; the index is made when first asked
// unless one is given.
Timeline::Clip const* linkedAudio(Timeline::Object const* timeline, Timeline::Clip const* clip,
    Companions const*& companions, std::optional<Companions>& made)
{
    if (!companions) {
        made = firstCompanions(*timeline);
        companions = &*made;
    }
    auto const found = companions->find(clip);
    return found == companions->end() ? nullptr : found->second;
}

// What firstCompanions finds for only these masters: one walk over the links, and no entry for any other master.
Companions firstCompanionsOf(Timeline::Object const& timeline, std::set<Timeline::Clip const*> const& masters)
{
    Companions first;
    for (auto const& [slave, link] : timeline.links) {
        if (!masters.count(link.master) || first.count(link.master))
            continue;
        auto const timing = timeline.clips.find(slave);
        if (timing != timeline.clips.end() && timing->second.track == TrackTypes::VideoAudio) {
            first.emplace(link.master, slave);
            if (first.size() == masters.size())
                break;
        }
    }
    return first;
}

// Where a clip's part of the composition ends, for its length.
long long endOf(ClipTiming const& timing)
{
    return timing.timestamp + timing.duration + timing.transitionHalf;
}

// Whether an ordered set asked for keys in ascending order holds `key`: from `at`, where the last question left off,
// a few steps forward when it lies close, else one search.
template <class Set> bool contains(Set const& set, typename Set::const_iterator& at, typename Set::key_type const& key)
{
    auto const less = set.key_comp();
    for (int steps = 0; at != set.end() && less(*at, key); ++steps) {
        if (steps == 4) {
            at = set.lower_bound(key);
            break;
        }
        ++at;
    }
    return at != set.end() && !less(key, *at);
}

// A copy of a composition with no ranges, made without copying them.
Composition::Object withoutRanges(Composition::Object& composition)
{
    struct Aside
    {
        Composition::Object& from;
        std::set<Composition::Range const*> ranges;
        ~Aside() { from.ranges.swap(ranges); }
    } aside {composition, {}};
    aside.ranges.swap(composition.ranges);
    return Composition::Object(composition);
}

bool playable(Timeline::Object const* timeline, Timeline::Clip const* clip)
{
    if (clip->broken || !clip->enabled)
        return false;
    return (timeline->hiddenTracks.empty() && timeline->mutedTracks.empty()) || !timeline->isDisabledByTrack(clip);
}

// The transition object of a clip that ends in a transition: its own, or an audio clip's crossfade.
Transition::Object const* transitionObject(Timeline::Clip const* clip, TransitionPass& pass)
{
    if (clip->transition)
        return clip->transition;
    return clip->type == Timeline::Clip::AudioClip ? pass.crossfade(clip) : nullptr;
}

// Where the transition range of a from-clip lies; the transition pass leaves the cut where it is.
RangeDesc transitionSpan(ClipTiming const& timing, int level)
{
    long long const cut = timing.timestamp + timing.duration;
    return RangeDesc {cut - timing.transitionHalf, cut + timing.transitionHalf, level, timing.trackLevel};
}

// Whether a from-clip of the transition pass gets black or silence over its transition, which leads to no clip.
bool leadsToNothing(BuildContext const& context, Timeline::Clip const* to, Transition::Object const* object)
{
    bool const hasTo = to && context.clips.count(to) != 0;
    if (hasTo)
        return false;
    int const strategy = int(object->strategy);
    return strategy == 0 || strategy == 1 || strategy == 2;
}

// Holds the changes of clip ranges while it lives: they are told in one message at its end.
struct Holding
{
    SourceProvider& provider;
    explicit Holding(SourceProvider& held, std::size_t expected)
        : provider(held)
    {
        provider.holdRangeChanges(expected);
    }
    ~Holding() { provider.releaseRangeChanges(); }
    Holding(Holding const&) = delete;
    Holding& operator=(Holding const&) = delete;
};

// A range the rebuild wants for a clip: an empty one, or one playing a copy of a clip's source.
struct Wanted
{
    Timeline::Clip const* owner;
    int role;
    int kind;
    RangeDesc desc;
    std::optional<SourceProvider::VideoSource> video;
    std::optional<SourceProvider::AudioSource> audio;
};

} // namespace

Controller::CpstEngine::CpstEngine(Controller& controller, Timeline::Object* timeline)
    : PubSub::Agent("Timeline::Controller")
    , m_controller(controller)
    , m_timeline(timeline)
    , m_composition(std::make_unique<Composition::Object>())
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<CpstEngine>>(this, &CpstEngine::scheduledUpdate, 0))
{
    // Of the ranges it needs only the main one, which it resizes; the others are published by their owners.
    m_followsMainRangeOnly = true;
    // The timeline's picture and sound settings are the composition's outputs: the engine owns them, so that
    // a change of the project's settings reaches every view of them.
    Media::Video* const video = timeline;
    Media::Audio* const audio = timeline;
    Media::View<Media::Video>::doAdd(video, true);
    Media::View<Media::Audio>::doAdd(audio, true);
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
    if (changes && m_built && followable(source, *changes))
        return follow(source, *changes);
    std::set<Composition::Range const*> ranges;
    long long const length = buildComposition(source, ranges);
    m_built = true;
    m_length = length;
    return publish(&ranges, length);
}

bool Controller::CpstEngine::followable(Timeline::Object const* timeline, Timeline::Changes const& changes) const
{
    if (!m_controller.sourceProvider())
        return false;
    // A change that brings in or takes out most of the timeline, as a load or a restored state is, costs less built
    // from nothing. One that moves most of it, as a ripple does, is followed: it touches only what moved, where a
    // rebuild also takes every generated range back and hands it out again.
    if (changes.clips.size() > 64) {
        std::size_t const comingOrGoing = std::size_t(std::count_if(changes.clips.begin(), changes.clips.end(),
            [](auto const& entry) { return !entry.second.before || !entry.second.after; }));
        if (comingOrGoing > 64 && comingOrGoing * 2 > timeline->clips.size())
            return false;
    }
    // Switching the main track or companion audio, or the sound of a companion's master, changes what the
    // transition pass pairs.
    auto const switched
        = [](std::set<TrackTypes::TrackType> const& before, std::set<TrackTypes::TrackType> const& after,
              std::initializer_list<TrackTypes::TrackType> read) {
              for (TrackTypes::TrackType track : read) {
                  if (before.count(track) != after.count(track))
                      return true;
              }
              return false;
          };
    if (changes.hiddenTracksBefore
        && switched(
            *changes.hiddenTracksBefore, timeline->hiddenTracks, {TrackTypes::MainVideo, TrackTypes::VideoAudio}))
        return false;
    if (changes.mutedTracksBefore
        && switched(*changes.mutedTracksBefore, timeline->mutedTracks,
            {TrackTypes::MainVideo, TrackTypes::OverlayVideo, TrackTypes::VideoAudio}))
        return false;
    return true;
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
    auto const ownEnd = std::ptrdiff_t(clips.size());
    for (auto const& [slave, change] : changes.links)
        clips.push_back(slave);
    auto const linksEnd = std::ptrdiff_t(clips.size());
    if (!retracked.empty()) {
        for (auto const& [slave, link] : timeline->links) {
            if (std::binary_search(retracked.begin(), retracked.end(), link.master, std::less<Timeline::Clip const*>()))
                clips.push_back(slave);
        }
    }
    // Every clip of a track switched on or off.
    std::set<TrackTypes::TrackType> switched;
    auto const differ = [&switched](
                            std::set<TrackTypes::TrackType> const& a, std::set<TrackTypes::TrackType> const& b) {
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(switched, switched.end()));
    };
    if (changes.hiddenTracksBefore)
        differ(*changes.hiddenTracksBefore, timeline->hiddenTracks);
    if (changes.mutedTracksBefore)
        differ(*changes.mutedTracksBefore, timeline->mutedTracks);
    if (!switched.empty()) {
        for (auto const& [clip, timing] : timeline->clips) {
            if (switched.count(timing.track))
                clips.push_back(clip);
        }
    }
    // The change's clips and its links come in address order already: only the rest is sorted before the runs merge.
    std::less<Timeline::Clip const*> const lower;
    std::inplace_merge(clips.begin(), clips.begin() + ownEnd, clips.begin() + linksEnd, lower);
    std::sort(clips.begin() + linksEnd, clips.end(), lower);
    std::inplace_merge(clips.begin(), clips.begin() + linksEnd, clips.end(), lower);
    clips.erase(std::unique(clips.begin(), clips.end()), clips.end());
    return clips;
}

Controller::CpstEngine::Unit* Controller::CpstEngine::unitOf(Timeline::Clip const* clip)
{
    auto unit = m_units.find(clip);
    if (unit != m_units.end())
        return &unit->second;
    auto const master = m_linkedOf.find(clip);
    if (master == m_linkedOf.end())
        return nullptr;
    unit = m_units.find(master->second);
    return unit == m_units.end() ? nullptr : &unit->second;
}

std::map<Timeline::Clip const*, Timeline::Clip const*> Controller::CpstEngine::resetUnits(
    Timeline::Object const* timeline)
{
    // The entries of clips that stay on the main track are kept and emptied, and the order's nodes are taken
    // again: a whole rebuild after a change of most of the timeline then allocates only for what is new.
    std::vector<decltype(m_main)::node_type> spare;
    spare.reserve(m_main.size());
    while (!m_main.empty())
        spare.push_back(m_main.extract(m_main.begin()));
    m_linkedOf.clear();
    Companions companions = firstCompanions(*timeline);
    std::less<Timeline::Clip const*> const before;
    auto unit = m_units.begin();
    auto mainKey = m_mainKeys.begin();
    for (auto const& [clip, timing] : timeline->clips) {
        if (timing.track != TrackTypes::MainVideo)
            continue;
        MainKey const key {timing.trackLevel, timing.timestamp, clip};
        decltype(m_main)::const_iterator at;
        if (spare.empty()) {
            at = m_main.insert(key).first;
        } else {
            spare.back().value() = key;
            at = m_main.insert(std::move(spare.back())).position;
            spare.pop_back();
        }
        // Both maps are in the order of `clips`: what lies before this clip is no longer on the main track.
        while (mainKey != m_mainKeys.end() && before(mainKey->first, clip))
            mainKey = m_mainKeys.erase(mainKey);
        if (mainKey == m_mainKeys.end() || mainKey->first != clip)
            mainKey = m_mainKeys.emplace_hint(mainKey, clip, key);
        else
            mainKey->second = key;
        ++mainKey;
        while (unit != m_units.end() && before(unit->first, clip))
            unit = m_units.erase(unit);
        if (unit == m_units.end() || unit->first != clip)
            unit = m_units.emplace_hint(unit, clip, Unit {});
        Unit& kept = unit->second;
        ++unit;
        kept.key = key;
        kept.at = at;
        kept.ordered = true;
        kept.linked = nullptr;
        kept.items.clear();
        kept.held[0] = nullptr;
        kept.held[1] = nullptr;
        auto const linked = companions.find(clip);
        if (linked != companions.end()) {
            kept.linked = linked->second;
            m_linkedOf[linked->second] = clip;
        }
    }
    m_mainKeys.erase(mainKey, m_mainKeys.end());
    m_units.erase(unit, m_units.end());
    return companions;
}

void Controller::CpstEngine::record(Timeline::Clip const* owner, int role, Kind kind, Composition::Range const* range)
{
    if (Unit* const unit = unitOf(owner))
        unit->items.push_back(Item {owner, role, kind, range});
}

void Controller::CpstEngine::hold(Timeline::Clip const* from, Transition::Object const* transition)
{
    if (Unit* const unit = unitOf(from))
        unit->held[m_units.count(from) ? 0 : 1] = transition;
}

void Controller::CpstEngine::releaseUnit(Unit& unit, std::vector<Composition::Range const*>& leaving)
{
    SourceProvider* const provider = m_controller.sourceProvider();
    for (Item const& item : unit.items) {
        provider->releaseGeneratedRange(item.range);
        leaving.push_back(item.range);
    }
    unit.items.clear();
    TransitionEngine* const transitions = m_controller.transitionEngine();
    for (Transition::Object const*& held : unit.held) {
        if (!held)
            continue;
        if (transitions) {
            if (Composition::Range const* range = transitions->rangeOf(m_composition.get(), held)) {
                transitions->releaseRange(range);
                leaving.push_back(range);
            }
        }
        held = nullptr;
    }
}

void Controller::CpstEngine::rebuildUnit(Timeline::Object const* timeline, MainKey const& key, Unit& unit,
    ClipTiming const* inTimeline, std::vector<Composition::Range const*>& coming,
    std::vector<Composition::Range const*>& leaving)
{
    SourceProvider* const provider = m_controller.sourceProvider();
    TransitionEngine* const transitions = m_controller.transitionEngine();
    Composition::Object const* const composition = m_composition.get();
    Timeline::Clip const* const clip = key.clip;
    auto const inSet = [this](Composition::Range const* range) { return m_composition->ranges.count(range) != 0; };
    // A clip's timing while it plays, else null.
    auto const playing = [timeline](Timeline::Clip const* each) -> ClipTiming const* {
        if (!each)
            return nullptr;
        auto const found = timeline->clips.find(each);
        return found != timeline->clips.end() && playable(timeline, each) ? &found->second : nullptr;
    };
    Timeline::Clip const* const linked = unit.linked;

    // The pass over this clip and its neighbours, as the whole pass pairs them.
    BuildContext context;
    Timeline::Clip const* previous = nullptr;
    Timeline::Clip const* next = nullptr;
    if (auto const at = unit.ordered ? unit.at : m_main.find(key); at != m_main.end()) {
        if (at != m_main.begin())
            previous = std::prev(at)->clip;
        if (auto const after = std::next(at); after != m_main.end())
            next = after->clip;
    }
    ClipTiming const* const clipTiming = inTimeline && playable(timeline, clip) ? inTimeline : nullptr;
    // A clip that no transition reaches into or out of plays only its own range, and its companion audio its own, as
    // most clips of a ripple do: the pass has nothing to pair, and whatever the unit held goes.
    if (clipTiming && clip->type != Timeline::Clip::OverlayClip
        && !(linked && linked->type == Timeline::Clip::OverlayClip) && !(previous && previous->transition)
        && !(clip->transition && clipTiming->transitionHalf != 0)) {
        auto const own = [&](Timeline::Clip const* member, ClipTiming const& timing) {
            RangeDesc const desc {timing.timestamp, timing.timestamp + timing.duration,
                Timeline::compositionLevel(timeline, member, timing), timing.trackLevel};
            if (Composition::Range const* const range = provider->updateClipTiming(member, desc, timing, timeline))
                coming.push_back(range);
        };
        own(clip, *clipTiming);
        if (linked) {
            if (ClipTiming const* const linkedTiming = playing(linked))
                own(linked, *linkedTiming);
            else if (Composition::Range const* range = provider->clipRange(linked); range && inSet(range))
                leaving.push_back(range);
        }
        for (Item const& item : unit.items) {
            provider->releaseGeneratedRange(item.range);
            leaving.push_back(item.range);
        }
        unit.items.clear();
        for (Transition::Object const*& held : unit.held) {
            if (held)
                m_dropped.push_back(held);
            held = nullptr;
        }
        return;
    }
    ClipTiming const* const linkedTiming = playing(linked);
    if (linkedTiming)
        context.clips.emplace(linked, *linkedTiming);
    if (clipTiming) {
        context.clips.emplace(clip, *clipTiming);
        // Only a neighbour that ends in a transition reaches into this unit.
        ClipTiming const* const previousTiming = previous && previous->transition ? playing(previous) : nullptr;
        if (previousTiming && previousTiming->transitionHalf != 0) {
            context.clips.emplace(previous, *previousTiming);
            context.transitions[previous] = clip;
            int const strategy = int(previous->transition->strategy);
            Timeline::Clip const* const previousLinked
                = strategy == 0 || strategy == 2 ? m_units[previous].linked : nullptr;
            if (previousLinked) {
                if (ClipTiming const* const timing = playing(previousLinked))
                    context.clips.emplace(previousLinked, *timing);
                context.transitions[previousLinked] = linked;
            }
        }
        if (clip->transition && clipTiming->transitionHalf != 0) {
            ClipTiming const* const nextTiming = playing(next);
            context.transitions[clip] = nextTiming ? next : nullptr;
            if (nextTiming)
                context.clips.emplace(next, *nextTiming);
            int const strategy = int(clip->transition->strategy);
            if (linked && (strategy == 0 || strategy == 2)) {
                Timeline::Clip const* const nextLinked = nextTiming ? m_units[next].linked : nullptr;
                context.transitions[linked] = nextLinked;
                if (ClipTiming const* const timing = playing(nextLinked))
                    context.clips.emplace(nextLinked, *timing);
            }
        }
    }
    TransitionPass* const pass = transitions ? &transitions->pass(composition) : nullptr;
    if (pass && !context.transitions.empty())
        pass->run(
            context, [timeline](Timeline::Clip const* each) { return Timeline::compositionLevel(timeline, each); });

    // The two clips' own ranges, from their timings as the pass left them.
    std::vector<Wanted> wanted;
    Transition::Object const* held[2] = {nullptr, nullptr};
    Timeline::Clip const* const members[2] = {clip, linked};
    ClipTiming const* const stored[2] = {clipTiming, linkedTiming};
    for (int which = 0; which < 2; ++which) {
        Timeline::Clip const* const member = members[which];
        if (!member)
            continue;
        auto const adjusted = context.clips.find(member);
        if (adjusted == context.clips.end()) {
            if (Composition::Range const* range = provider->clipRange(member); range && inSet(range))
                leaving.push_back(range);
            continue;
        }
        ClipTiming const& timing = adjusted->second;
        // The timeline's own timing: a clip in the context plays, so it has one.
        ClipTiming const& original = stored[which] ? *stored[which] : timeline->clips.at(member);
        int const level = Timeline::compositionLevel(timeline, member, original);
        RangeDesc const desc {timing.timestamp, timing.timestamp + timing.duration, level, timing.trackLevel};
        // Every range that stays goes into `coming`: one released earlier in this rebuild may come back.
        if (Composition::Range const* const range = provider->updateClipTiming(member, desc, timing, timeline))
            coming.push_back(range);
        if (member->type == Timeline::Clip::OverlayClip && timing.track == TrackTypes::MainVideo) {
            RangeDesc black = desc;
            black.level = TrackTypes::MainVideo;
            wanted.push_back(Wanted {member, Black, int(Kind::EmptyVideo), black, std::nullopt, std::nullopt});
        }
        // Its transition range, and black or silence where the transition leads to no clip.
        auto const entry = context.transitions.find(member);
        if (entry != context.transitions.end() && pass) {
            if (Transition::Object const* object = transitionObject(member, *pass)) {
                RangeDesc const span = transitionSpan(original, level);
                held[which] = object;
                coming.push_back(transitions->acquireTransitionRange(composition, span, object));
                if (leadsToNothing(context, entry->second, object)) {
                    RangeDesc above = span;
                    above.zValue = original.trackLevel + 1;
                    if (member->type == Timeline::Clip::AudioClip)
                        wanted.push_back(
                            Wanted {member, Unpaired, int(Kind::EmptyAudio), above, std::nullopt, std::nullopt});
                    else if (member->type == Timeline::Clip::VideoClip)
                        wanted.push_back(
                            Wanted {member, Unpaired, int(Kind::EmptyVideo), above, std::nullopt, std::nullopt});
                }
            }
        }
        // Half-speed pieces, from the clip's source as it is mapped now.
        auto const pieces = context.pieces.find(member);
        if (pieces != context.pieces.end()) {
            int index = 0;
            for (ClipTiming const& piece : pieces->second) {
                RangeDesc const pieceDesc {piece.timestamp, piece.timestamp + piece.duration, level, piece.trackLevel};
                int const role = Piece0 + index++;
                if (member->type == Timeline::Clip::VideoClip) {
                    if (auto const* current = provider->videoSourceOf(member)) {
                        SourceProvider::VideoSource copy = *current;
                        provider->mapSourceTiming(member, piece, copy);
                        wanted.push_back(Wanted {member, role, int(Kind::VideoMedia), pieceDesc, copy, std::nullopt});
                    }
                } else if (member->type == Timeline::Clip::AudioClip) {
                    if (auto const* current = provider->audioSourceOf(member)) {
                        SourceProvider::AudioSource copy = *current;
                        provider->mapSourceTiming(member, piece, copy);
                        wanted.push_back(Wanted {member, role, int(Kind::AudioMedia), pieceDesc, std::nullopt, copy});
                    }
                }
            }
        }
        // Freeze frames: the first visible frame before the clip, the last one played backwards after it.
        auto const head = context.headFreezes.find(member);
        if (head != context.headFreezes.end()) {
            RangeDesc const freeze {timing.timestamp - head->second, timing.timestamp, level, timing.trackLevel};
            if (member->type == Timeline::Clip::VideoClip) {
                if (auto const* current = provider->videoSourceOf(member)) {
                    SourceProvider::VideoSource copy = *current;
                    copy.repeatFirstFrame = true;
                    wanted.push_back(Wanted {member, HeadFreeze, int(Kind::VideoMedia), freeze, copy, std::nullopt});
                }
            } else if (member->type == Timeline::Clip::AudioClip) {
                wanted.push_back(
                    Wanted {member, HeadFreeze, int(Kind::EmptyAudio), freeze, std::nullopt, std::nullopt});
            } else if (member->type == Timeline::Clip::OverlayClip) {
                wanted.push_back(
                    Wanted {member, HeadFreeze, int(Kind::EmptyVideo), freeze, std::nullopt, std::nullopt});
            }
        }
        auto const tail = context.tailFreezes.find(member);
        if (tail != context.tailFreezes.end()) {
            long long const end = timing.timestamp + timing.duration;
            RangeDesc const freeze {end, end + tail->second, level, timing.trackLevel};
            if (member->type == Timeline::Clip::VideoClip) {
                if (auto const* current = provider->videoSourceOf(member)) {
                    wanted.push_back(Wanted {
                        member, TailFreeze, int(Kind::VideoMedia), freeze, tailFreezeOf(*current), std::nullopt});
                }
            } else if (member->type == Timeline::Clip::AudioClip) {
                wanted.push_back(
                    Wanted {member, TailFreeze, int(Kind::EmptyAudio), freeze, std::nullopt, std::nullopt});
            }
        }
    }

    // What the unit held before is taken again for the same part where it can be; the rest goes.
    std::vector<Item> kept;
    kept.reserve(wanted.size());
    std::vector<bool> taken(unit.items.size(), false);
    Media::Video const& video = *m_timeline;
    Media::Audio const& audio = *m_timeline;
    for (Wanted const& want : wanted) {
        Kind const kind = Kind(want.kind);
        Composition::Range const* range = nullptr;
        for (std::size_t i = 0; i < unit.items.size(); ++i) {
            Item const& item = unit.items[i];
            if (!taken[i] && item.owner == want.owner && item.role == want.role && item.kind == kind) {
                taken[i] = true;
                range = item.range;
                break;
            }
        }
        if (range) {
            if (want.video)
                provider->reuseMediaRange(range, want.desc, *want.video);
            else if (want.audio)
                provider->reuseMediaRange(range, want.desc, *want.audio);
            else
                provider->reuseEmptyMediaRange(range, want.desc);
        } else {
            if (want.video)
                range = provider->acquireMediaRange(composition, want.desc, *want.video);
            else if (want.audio)
                range = provider->acquireMediaRange(composition, want.desc, *want.audio);
            else if (kind == Kind::EmptyAudio)
                range = provider->acquireEmptyMediaRange(composition, want.desc, audio);
            else
                range = provider->acquireEmptyMediaRange(composition, want.desc, video);
            coming.push_back(range);
        }
        kept.push_back(Item {want.owner, want.role, kind, range});
    }
    for (std::size_t i = 0; i < unit.items.size(); ++i) {
        if (taken[i])
            continue;
        provider->releaseGeneratedRange(unit.items[i].range);
        leaving.push_back(unit.items[i].range);
    }
    unit.items = std::move(kept);
    // Transitions no longer held: their ranges go once no unit of this rebuild took them.
    for (int which = 0; which < 2; ++which) {
        if (unit.held[which] && unit.held[which] != held[which])
            m_dropped.push_back(unit.held[which]);
        unit.held[which] = held[which];
    }
}

bool Controller::CpstEngine::followRetimed(
    Timeline::Object const* timeline, Timeline::Changes const& changes, Composition::Object const*& result)
{
    if (!changes.links.empty() || changes.hiddenTracksBefore || changes.mutedTracksBefore
        || !timeline->hiddenTracks.empty() || !timeline->mutedTracks.empty())
        return false;
    SourceProvider* const provider = m_controller.sourceProvider();
    // Main-track clips of the change with their units, and the other clips whose own range alone follows.
    struct Retimed
    {
        Unit* unit;
        MainKey key;
        decltype(m_mainKeys)::iterator entry;
    };
    std::vector<Retimed> onMain;
    std::vector<std::pair<Timeline::Clip const*, ClipTiming const*>> plain;
    std::vector<Timeline::Clip const*> dirty;
    dirty.reserve(changes.clips.size() * 3);
    // Each clip with both neighbours, in the order of the track, leaving out what the clip before already gave: a
    // ripple's run of clips then comes as one ascending run with no repeats.
    auto const around = [this, &dirty](decltype(m_main)::const_iterator at) {
        auto const push = [&dirty](Timeline::Clip const* clip) {
            std::size_t const size = dirty.size();
            if ((size < 1 || dirty[size - 1] != clip) && (size < 2 || dirty[size - 2] != clip))
                dirty.push_back(clip);
        };
        if (at != m_main.begin())
            push(std::prev(at)->clip);
        push(at->clip);
        if (auto const next = std::next(at); next != m_main.end())
            push(next->clip);
    };
    auto keyAt = m_mainKeys.begin();
    auto unitAt = m_units.begin();
    auto linkedAt = m_linkedOf.begin();
    // The length after the change, taken in this walk as lengthAfter would take it.
    long long const lengthBefore = m_length;
    long long length = lengthBefore;
    bool shortened = false;
    for (auto const& [clip, change] : changes.clips) {
        if (!change.before || !change.after || change.before->track != change.after->track)
            return false;
        ClipTiming const& now = *change.after;
        long long const end = endOf(now);
        if (endOf(*change.before) >= lengthBefore && end < lengthBefore)
            shortened = true;
        length = std::max(length, end);
        auto const key = seek(m_mainKeys, keyAt, clip);
        auto const linked = seek(m_linkedOf, linkedAt, clip);
        if (now.track == TrackTypes::MainVideo) {
            auto const unit = seek(m_units, unitAt, clip);
            if (key == m_mainKeys.end() || unit == m_units.end() || !unit->second.ordered
                || unit->second.key.trackLevel != now.trackLevel || linked != m_linkedOf.end())
                return false;
            onMain.push_back(Retimed {&unit->second, MainKey {now.trackLevel, now.timestamp, clip}, key});
            continue;
        }
        if (key != m_mainKeys.end())
            return false;
        if (linked == m_linkedOf.end()) {
            plain.emplace_back(clip, &now);
            continue;
        }
        // Companion audio that only moved stays its master's first: the master's unit follows.
        if (now.track != TrackTypes::VideoAudio)
            return false;
        auto const master = m_mainKeys.find(linked->second);
        if (master == m_mainKeys.end())
            return false;
        auto const at = m_main.find(master->second);
        if (at == m_main.end())
            return false;
        around(at);
    }
    // The new starts keep the order of the main track, so each key changes where it is. Written first and put back
    // when any clip would change places.
    std::vector<MainKey> was;
    was.reserve(onMain.size());
    for (Retimed const& each : onMain) {
        was.push_back(*each.unit->at);
        const_cast<MainKey&>(*each.unit->at) = each.key;
    }
    bool ordered = true;
    for (Retimed const& each : onMain) {
        auto const at = each.unit->at;
        if ((at != m_main.begin() && !(*std::prev(at) < *at))
            || (std::next(at) != m_main.end() && !(*at < *std::next(at)))) {
            ordered = false;
            break;
        }
    }
    if (!ordered) {
        for (std::size_t i = 0; i < onMain.size(); ++i)
            const_cast<MainKey&>(*onMain[i].unit->at) = was[i];
        return false;
    }
    for (Retimed const& each : onMain)
        around(each.unit->at);
    Util::sortRuns(dirty, std::less<Timeline::Clip const*>());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());

    // Every unit to build again plays only its own ranges, before and after, and holds nothing else: no transition
    // reaches into or out of it and no black lies under it.
    struct Plain
    {
        Timeline::Clip const* clip;
        ClipTiming const* timing;
        Timeline::Clip const* linked;
    };
    std::vector<Plain> units;
    units.reserve(dirty.size());
    unitAt = m_units.begin();
    auto changeAt = changes.clips.begin();
    bool plainUnits = true;
    for (Timeline::Clip const* clip : dirty) {
        auto const unit = seek(m_units, unitAt, clip);
        if (unit == m_units.end() || !unit->second.ordered || !unit->second.items.empty() || unit->second.held[0]
            || unit->second.held[1]) {
            plainUnits = false;
            break;
        }
        ClipTiming const* timing = nullptr;
        if (auto const change = seek(changes.clips, changeAt, clip); change != changes.clips.end()) {
            timing = &*change->second.after;
        } else {
            auto const found = timeline->clips.find(clip);
            timing = found == timeline->clips.end() ? nullptr : &found->second;
        }
        Timeline::Clip const* const linked = unit->second.linked;
        auto const at = unit->second.at;
        Timeline::Clip const* const previous = at != m_main.begin() ? std::prev(at)->clip : nullptr;
        if (!timing || !playable(timeline, clip) || clip->type == Timeline::Clip::OverlayClip
            || (linked && linked->type == Timeline::Clip::OverlayClip) || (previous && previous->transition)
            || (clip->transition && timing->transitionHalf != 0)) {
            plainUnits = false;
            break;
        }
        units.push_back(Plain {clip, timing, linked});
    }
    if (!plainUnits) {
        for (std::size_t i = 0; i < onMain.size(); ++i)
            const_cast<MainKey&>(*onMain[i].unit->at) = was[i];
        return false;
    }

    // From here on the change is followed as the rebuild of each unit around it would follow it.
    m_dropped.clear();
    for (Retimed const& each : onMain) {
        each.unit->key = each.key;
        each.entry->second = each.key;
    }
    auto const inSet = [this](Composition::Range const* range) { return m_composition->ranges.count(range) != 0; };
    std::vector<Composition::Range const*> leaving;
    std::vector<Composition::Range const*> coming;
    coming.reserve(units.size() * 2 + plain.size());
    std::optional<Holding> holding;
    holding.emplace(*provider, changes.clips.size() + dirty.size());
    auto const own = [&](Timeline::Clip const* member, ClipTiming const& timing) {
        RangeDesc const desc {timing.timestamp, timing.timestamp + timing.duration,
            Timeline::compositionLevel(timeline, member, timing), timing.trackLevel};
        if (Composition::Range const* const range = provider->updateClipTiming(member, desc, timing, timeline))
            coming.push_back(range);
    };
    for (Plain const& unit : units) {
        own(unit.clip, *unit.timing);
        if (!unit.linked)
            continue;
        auto const found = timeline->clips.find(unit.linked);
        if (found != timeline->clips.end() && playable(timeline, unit.linked))
            own(unit.linked, found->second);
        else if (Composition::Range const* range = provider->clipRange(unit.linked); range && inSet(range))
            leaving.push_back(range);
    }
    for (auto const& [clip, timing] : plain) {
        if (!playable(timeline, clip)) {
            if (Composition::Range const* const range = provider->clipRange(clip); range && inSet(range))
                leaving.push_back(range);
            continue;
        }
        own(clip, *timing);
    }
    holding.reset();
    provider->reconnectPendingClips();
    // Unless a hook told of the ranges changed the length meanwhile.
    long long const after
        = m_length == lengthBefore ? settleLength(timeline, length, shortened) : lengthAfter(timeline, changes);
    result = publishFollowed(coming, leaving, after);
    return true;
}

Composition::Object const* Controller::CpstEngine::follow(
    Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    // A change that retimes clips in place, as a ripple does, is followed in one pass when it can be.
    if (Composition::Object const* followed = nullptr; followRetimed(timeline, changes, followed))
        return followed;
    SourceProvider* const provider = m_controller.sourceProvider();
    TransitionEngine* const transitions = m_controller.transitionEngine();
    Composition::Object const* const composition = m_composition.get();
    auto const inSet = [this](Composition::Range const* range) { return m_composition->ranges.count(range) != 0; };
    std::vector<Composition::Range const*> leaving;
    std::vector<Composition::Range const*> coming;
    m_dropped.clear();

    // Units to build again: around every main-track clip that changed, in the order before and after the change.
    // Gathered with repeats, put in address order once before they are built.
    std::vector<Timeline::Clip const*> dirty;
    auto const neighboursOf = [this, &dirty](decltype(m_main)::const_iterator at) {
        if (at != m_main.begin())
            dirty.push_back(std::prev(at)->clip);
        if (auto const next = std::next(at); next != m_main.end())
            dirty.push_back(next->clip);
    };
    auto const around = [this, &dirty, &neighboursOf](Timeline::Clip const* main) {
        dirty.push_back(main);
        // Both neighbours from one look-up of the clip's place.
        auto const key = m_mainKeys.find(main);
        if (key == m_mainKeys.end())
            return;
        auto const at = m_main.find(key->second);
        if (at != m_main.end())
            neighboursOf(at);
    };
    // Where each changed clip now on the main track stands in the order, and its neighbours before the change: the
    // neighbours once every clip has moved are gathered only where they differ, as they seldom do in a ripple.
    struct Placed
    {
        decltype(m_main)::const_iterator at;
        Timeline::Clip const* before[2];
    };
    std::vector<Placed> onMain;
    auto const neighbours = [this](decltype(m_main)::const_iterator at, Timeline::Clip const*(&found)[2]) {
        found[0] = at != m_main.begin() ? std::prev(at)->clip : nullptr;
        auto const next = std::next(at);
        found[1] = next != m_main.end() ? next->clip : nullptr;
    };
    std::vector<Timeline::Clip const*> leftMain;
    std::vector<Timeline::Clip const*> cameToMain;
    // Each changed clip's timing now, in the order of the change, for the walks below.
    std::vector<std::pair<Timeline::Clip const*, ClipTiming const*>> nows;
    nows.reserve(changes.clips.size());
    dirty.reserve(changes.clips.size() * 3);
    // The change, the timeline and the engine's maps are all in address order: each is walked forward once.
    auto timingAt = timeline->clips.begin();
    auto keyAt = m_mainKeys.begin();
    auto unitAt = m_units.begin();
    // A neighbour that is itself a changed clip on the main track is gathered with those below: in a ripple the
    // neighbours are mostly the clips before and after in the change, and leaving them out here keeps the list in
    // the order it is built in, with few repeats.
    Timeline::Clip const* previousOnMain = nullptr;
    auto ahead = changes.clips.begin();
    auto const nextOnMain = [&changes, &ahead](decltype(changes.clips.begin()) at) -> Timeline::Clip const* {
        auto const onMain = [](Timeline::Changes::ClipChange const& change) {
            return change.after && change.after->track == TrackTypes::MainVideo;
        };
        if (ahead != changes.clips.end() && !std::less<Timeline::Clip const*>()(at->first, ahead->first))
            ahead = std::next(at);
        while (ahead != changes.clips.end() && !onMain(ahead->second))
            ++ahead;
        return ahead != changes.clips.end() ? ahead->first : nullptr;
    };
    for (auto entry = changes.clips.begin(); entry != changes.clips.end(); ++entry) {
        Timeline::Clip const* const clip = entry->first;
        auto const& change = entry->second;
        // A completed change holds each clip's timing after it; only one it does not is looked up.
        ClipTiming const* now = change.after ? &*change.after : nullptr;
        if (!now) {
            auto const timing = seek(timeline->clips, timingAt, clip);
            now = timing == timeline->clips.end() ? nullptr : &timing->second;
        }
        nows.emplace_back(clip, now);
        bool const isMain = now && now->track == TrackTypes::MainVideo;
        auto key = seek(m_mainKeys, keyAt, clip);
        auto unit = seek(m_units, unitAt, clip);
        // A clip that stays on the main track takes its place in the order again with the node it had, or keeps it
        // when its key is the same.
        decltype(m_main)::node_type node;
        decltype(m_main)::const_iterator stays = m_main.end();
        Timeline::Clip const* before[2] = {nullptr, nullptr};
        if (key != m_mainKeys.end()) {
            // The clip itself is gathered below where it stays on the main track; one that leaves it has no unit.
            bool const placedAlready = unit != m_units.end() && unit->second.ordered;
            if (auto const at = placedAlready ? unit->second.at : m_main.find(key->second); at != m_main.end()) {
                neighbours(at, before);
                Timeline::Clip const* const following = nextOnMain(entry);
                for (Timeline::Clip const* each : before) {
                    if (each && each != previousOnMain && each != following)
                        dirty.push_back(each);
                }
                MainKey const fresh {isMain ? now->trackLevel : 0, isMain ? now->timestamp : 0, clip};
                if (isMain && at->trackLevel == now->trackLevel && at->timestamp == now->timestamp) {
                    stays = at;
                } else if (isMain && (at == m_main.begin() || *std::prev(at) < fresh)
                    && (std::next(at) == m_main.end() || fresh < *std::next(at))) {
                    // A shift smaller than the gaps around it, as a ripple's is, keeps the clip's place: its key
                    // changes where it is, the order the same, with no node taken out and put back.
                    const_cast<MainKey&>(*at) = fresh;
                    stays = at;
                } else {
                    node = m_main.extract(at);
                }
            }
            if (!isMain) {
                keyAt = m_mainKeys.erase(key);
                key = m_mainKeys.end();
                leftMain.push_back(clip);
            }
        } else if (isMain && change.before) {
            // A clip new to the timeline has companions only through links of this change.
            cameToMain.push_back(clip);
        }
        if (isMain) {
            MainKey const fresh {now->trackLevel, now->timestamp, clip};
            decltype(m_main)::const_iterator placed = stays;
            if (stays == m_main.end() && node) {
                node.value() = fresh;
                placed = m_main.insert(std::move(node)).position;
            } else if (stays == m_main.end()) {
                placed = m_main.insert(fresh).first;
            }
            if (key != m_mainKeys.end())
                key->second = fresh;
            else
                m_mainKeys.emplace_hint(keyAt, clip, fresh);
            if (unit == m_units.end())
                unit = m_units.emplace_hint(unitAt, clip, Unit {});
            unit->second.key = fresh;
            unit->second.at = placed;
            unit->second.ordered = true;
            onMain.push_back(Placed {placed, {before[0], before[1]}});
        }
        if (isMain)
            previousOnMain = clip;
    }
    for (Placed const& placed : onMain) {
        dirty.push_back(placed.at->clip);
        Timeline::Clip const* now[2];
        neighbours(placed.at, now);
        for (int side = 0; side < 2; ++side) {
            if (now[side] && now[side] != placed.before[side])
                dirty.push_back(now[side]);
        }
    }

    // Companion audio decides what a main-track clip's linked audio is and whether it plays.
    std::set<Timeline::Clip const*> relinked;
    auto const masterOf = [](std::map<Timeline::Clip const*, Link> const& links, Timeline::Clip const* slave) {
        auto const link = links.find(slave);
        return link == links.end() ? nullptr : link->second.master;
    };
    auto const companionChanged = [&](Timeline::Clip const* slave, Timeline::Clip const* before) {
        if (Timeline::Clip const* now = masterOf(timeline->links, slave))
            relinked.insert(now);
        if (before)
            relinked.insert(before);
        auto const was = m_linkedOf.find(slave);
        if (was != m_linkedOf.end())
            relinked.insert(was->second);
    };
    // A master the change put on the main track has itself and its neighbours, before and now, gathered already: a
    // ripple moves thousands with their companions.
    auto const placedOnMain = [&onMain](Timeline::Clip const* main) {
        // In address order, as the change is.
        auto const found = std::lower_bound(
            onMain.begin(), onMain.end(), main, [](Placed const& placed, Timeline::Clip const* clip) {
                return std::less<Timeline::Clip const*>()(placed.at->clip, clip);
            });
        return found != onMain.end() && found->at->clip == main;
    };
    auto nowOf = nows.begin();
    auto linkedAt = m_linkedOf.begin();
    for (auto const& [clip, change] : changes.clips) {
        ClipTiming const* const now = (nowOf++)->second;
        bool const was = change.before && change.before->track == TrackTypes::VideoAudio;
        bool const is = now && now->track == TrackTypes::VideoAudio;
        auto const unit = seek(m_linkedOf, linkedAt, clip);
        if (!was && !is && unit == m_linkedOf.end())
            continue;
        auto const link = changes.links.find(clip);
        // A companion that only moved, as every one after an insert on the main track does, stays its master's
        // first: only that master's unit is built again.
        if (was && is && link == changes.links.end()) {
            if (unit != m_linkedOf.end() && !placedOnMain(unit->second))
                around(unit->second);
            continue;
        }
        companionChanged(
            clip, link != changes.links.end() && link->second.before ? link->second.before->master : nullptr);
    }
    // Only companion audio, now or before, is a unit's: the link of any other clip, as the rules move those of sound
    // that follows main-track clips, leaves every unit as it is.
    for (auto const& [slave, change] : changes.links) {
        auto const companionIn
            = [](ClipTiming const* timing) { return timing && timing->track == TrackTypes::VideoAudio; };
        auto const inChange
            = std::lower_bound(nows.begin(), nows.end(), slave, [](auto const& entry, Timeline::Clip const* clip) {
                  return std::less<Timeline::Clip const*>()(entry.first, clip);
              });
        bool companion = false;
        if (inChange != nows.end() && inChange->first == slave) {
            auto const& before = changes.clips.at(slave).before;
            companion = companionIn(inChange->second) || (before && before->track == TrackTypes::VideoAudio);
        } else {
            auto const found = timeline->clips.find(slave);
            companion = found != timeline->clips.end() && companionIn(&found->second);
        }
        if (companion || m_linkedOf.count(slave))
            companionChanged(slave, change.before ? change.before->master : nullptr);
    }
    relinked.insert(cameToMain.begin(), cameToMain.end());

    std::vector<Timeline::Clip const*> plain;
    if (!relinked.empty()) {
        Companions const companions = firstCompanionsOf(*timeline, relinked);
        for (Timeline::Clip const* master : relinked) {
            auto const unit = m_units.find(master);
            if (unit == m_units.end() || !m_mainKeys.count(master))
                continue;
            around(master);
            auto const found = companions.find(master);
            Timeline::Clip const* const linked = found == companions.end() ? nullptr : found->second;
            if (unit->second.linked == linked)
                continue;
            if (Timeline::Clip const* old = unit->second.linked) {
                auto const was = m_linkedOf.find(old);
                if (was != m_linkedOf.end() && was->second == master)
                    m_linkedOf.erase(was);
                plain.push_back(old);
            }
            unit->second.linked = linked;
            if (linked)
                m_linkedOf[linked] = master;
        }
    }

    Util::sortRuns(dirty, std::less<Timeline::Clip const*>());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());

    // Clips that left the main track let go of what their units held.
    for (Timeline::Clip const* clip : leftMain) {
        auto const unit = m_units.find(clip);
        if (unit == m_units.end())
            continue;
        releaseUnit(unit->second, leaving);
        if (Timeline::Clip const* linked = unit->second.linked) {
            auto const was = m_linkedOf.find(linked);
            if (was != m_linkedOf.end() && was->second == clip)
                m_linkedOf.erase(was);
            plain.push_back(linked);
        }
        m_units.erase(unit);
        auto const stale = std::lower_bound(dirty.begin(), dirty.end(), clip, std::less<Timeline::Clip const*>());
        if (stale != dirty.end() && *stale == clip)
            dirty.erase(stale);
        plain.push_back(clip);
        if (transitions && !timeline->clips.count(clip))
            transitions->pass(composition).forget(clip);
    }
    // A clip's timing now: from the change when it is in it, else from the timeline. Asked in address order.
    auto const timingNow = [&nows, timeline](Timeline::Clip const* clip, decltype(nows)::const_iterator& at) {
        std::less<Timeline::Clip const*> const before;
        while (at != nows.end() && before(at->first, clip))
            ++at;
        if (at != nows.end() && at->first == clip)
            return at->second;
        auto const found = timeline->clips.find(clip);
        return found == timeline->clips.end() ? nullptr : &found->second;
    };
    // The clips' own ranges are told changed in one message once all are in place, as a ripple changes most of them.
    std::optional<Holding> holding;
    holding.emplace(*provider, changes.clips.size() + dirty.size());
    unitAt = m_units.begin();
    auto nowAt = nows.cbegin();
    // Every clip on the main track has its unit by now, and only those: the unit's key is the order's.
    for (Timeline::Clip const* clip : dirty) {
        auto const unit = seek(m_units, unitAt, clip);
        if (unit == m_units.end())
            continue;
        rebuildUnit(timeline, unit->second.key, unit->second, timingNow(clip, nowAt), coming, leaving);
    }

    // Every other clip the change touched keeps only its own range up to date. Those come sorted: only the few
    // gathered above are sorted before both runs merge.
    std::less<Timeline::Clip const*> const byAddress;
    std::sort(plain.begin(), plain.end(), byAddress);
    auto const gathered = std::ptrdiff_t(plain.size());
    std::vector<Timeline::Clip const*> const touched = clipsToUpdate(timeline, changes);
    plain.insert(plain.end(), touched.begin(), touched.end());
    std::inplace_merge(plain.begin(), plain.begin() + gathered, plain.end(), byAddress);
    plain.erase(std::unique(plain.begin(), plain.end()), plain.end());
    linkedAt = m_linkedOf.begin();
    nowAt = nows.cbegin();
    for (Timeline::Clip const* clip : plain) {
        ClipTiming const* const timing = timingNow(clip, nowAt);
        // A clip on the main track, or companion audio of one, is its unit's.
        if ((timing && timing->track == TrackTypes::MainVideo) || seek(m_linkedOf, linkedAt, clip) != m_linkedOf.end())
            continue;
        if (!timing || !playable(timeline, clip)) {
            Composition::Range const* const range = provider->clipRange(clip);
            if (range && inSet(range))
                leaving.push_back(range);
            if (!timing && transitions)
                transitions->pass(composition).forget(clip);
            continue;
        }
        RangeDesc const desc {timing->timestamp, timing->timestamp + timing->duration,
            Timeline::compositionLevel(timeline, clip, *timing), timing->trackLevel};
        if (Composition::Range const* const range = provider->updateClipTiming(clip, desc, *timing, timeline))
            coming.push_back(range);
    }
    holding.reset();
    provider->reconnectPendingClips();

    // A transition no unit holds any more gives back its range.
    if (transitions && !m_dropped.empty()) {
        // What the rebuilt units hold now, gathered once for every transition let go of.
        std::vector<Transition::Object const*> stillHeld;
        unitAt = m_units.begin();
        for (Timeline::Clip const* clip : dirty) {
            auto const unit = seek(m_units, unitAt, clip);
            if (unit == m_units.end())
                continue;
            for (Transition::Object const* held : unit->second.held) {
                if (held)
                    stillHeld.push_back(held);
            }
        }
        std::less<Transition::Object const*> const byObject;
        std::sort(stillHeld.begin(), stillHeld.end(), byObject);
        for (Transition::Object const* dropped : m_dropped) {
            if (std::binary_search(stillHeld.begin(), stillHeld.end(), dropped, byObject))
                continue;
            if (Composition::Range const* range = transitions->rangeOf(composition, dropped)) {
                transitions->releaseRange(range);
                leaving.push_back(range);
            }
        }
    }
    m_dropped.clear();

    return publishFollowed(coming, leaving, lengthAfter(timeline, changes));
}

Composition::Object const* Controller::CpstEngine::publishFollowed(
    std::vector<Composition::Range const*>& coming, std::vector<Composition::Range const*>& leaving, long long length)
{
    if (leaving.empty() && coming.empty())
        return publish(nullptr, length);
    // A range released and taken again for another part comes and goes in one rebuild. Most ranges that come were
    // in the set already: only the others, and what goes without coming back, change it.
    // Both lists are asked in address order, as the set keeps its ranges: most steps are a few from the last.
    std::less<Composition::Range const*> const byRange;
    Util::sortRuns(coming, byRange);
    coming.erase(std::unique(coming.begin(), coming.end()), coming.end());
    std::set<Composition::Range const*> const& ranges = m_composition->ranges;
    std::vector<Composition::Range const*> added;
    auto rangeAt = ranges.begin();
    for (Composition::Range const* range : coming) {
        if (!contains(ranges, rangeAt, range))
            added.push_back(range);
    }
    Util::sortRuns(leaving, byRange);
    leaving.erase(std::unique(leaving.begin(), leaving.end()), leaving.end());
    std::vector<Composition::Range const*> gone;
    rangeAt = ranges.begin();
    auto comingAt = coming.cbegin();
    for (Composition::Range const* range : leaving) {
        while (comingAt != coming.cend() && byRange(*comingAt, range))
            ++comingAt;
        bool const comesBack = comingAt != coming.cend() && *comingAt == range;
        if (!comesBack && contains(ranges, rangeAt, range))
            gone.push_back(range);
    }
    Composition::Object const* const activeBefore = activeComposition();
    resizeMain(length);
    if (!added.empty() || !gone.empty()) {
        auto edit = CompositionView::change(m_composition.get());
        for (Composition::Range const* range : gone)
            edit->ranges.erase(range);
        edit->ranges.insert(added.begin(), added.end());
        if (Composition::Range const* const main = m_composition->range)
            edit->ranges.insert(main);
    }
    return announce(activeBefore);
}

long long Controller::CpstEngine::lengthAfter(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    // Every clip counts for the length, also one that does not play. Only a change that takes from a clip ending
    // at the length can shorten it; then the clips are walked again.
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
    return settleLength(timeline, length, shortened);
}

long long Controller::CpstEngine::settleLength(Timeline::Object const* timeline, long long length, bool shortened)
{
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
        // The edit takes the new set as it is: a copy of the whole old one would only be thrown away.
        Composition::Object edited = withoutRanges(*m_composition);
        edited.ranges = std::move(*ranges);
        CompositionView::doChange(m_composition.get(), &edited);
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
    Companions const companions = resetUnits(timeline);
    long long length = 0;
    BuildContext context = parseTimeline(timeline, length, &companions);
    buildTransitions(timeline, context, ranges);
    buildClips(timeline, context, ranges);
    buildFreeze(timeline, context, ranges);
    buildEmpty(timeline, context, ranges);
    return length;
}

Controller::CpstEngine::BuildContext Controller::CpstEngine::parseTimeline(
    Timeline::Object const* timeline, long long& length)
{
    return parseTimeline(timeline, length, nullptr);
}

Controller::CpstEngine::BuildContext Controller::CpstEngine::parseTimeline(
    Timeline::Object const* timeline, long long& length, Companions const* companions)
{
    BuildContext context;
    length = 0;
    // The clips in address order, as the context keeps them; the playable ones go in without a search each. Only
    // the main track is paired, so only its clips are put in order.
    std::vector<std::pair<Timeline::Clip const*, ClipTiming const*>> order;
    for (auto const& entry : timeline->clips) {
        if (entry.second.track == TrackTypes::MainVideo)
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

    std::optional<Companions> made;
    Timeline::Clip const* pendingFrom = nullptr;
    Timeline::Clip const* pendingLinked = nullptr;
    for (auto const& [clip, timing] : order) {
        if (!context.clips.count(clip)) {
            pendingFrom = nullptr;
            pendingLinked = nullptr;
            continue;
        }
        if (pendingFrom) {
            if (pendingLinked)
                context.transitions[pendingLinked] = linkedAudio(timeline, clip, companions, made);
            context.transitions[pendingFrom] = clip;
            pendingFrom = nullptr;
            pendingLinked = nullptr;
        }
        if (clip->transition && timing->transitionHalf != 0) {
            pendingFrom = clip;
            int const strategy = int(clip->transition->strategy);
            pendingLinked = strategy == 0 || strategy == 2 ? linkedAudio(timeline, clip, companions, made) : nullptr;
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
    TransitionPass& pass = transitions->pass(composition);
    auto const wanted = pass.run(context, [&](Timeline::Clip const* clip) { return compositionLevel(timeline, clip); });
    for (auto const& [desc, transition] : wanted)
        ranges.insert(transitions->acquireTransitionRange(composition, desc, transition));
    // The clip each transition and each empty of the pass belongs to, in the order the pass made them.
    for (auto const& [from, to] : context.transitions) {
        if (!context.clips.count(from))
            continue;
        Transition::Object const* const object = transitionObject(from, pass);
        if (!object)
            continue;
        hold(from, object);
        if (leadsToNothing(context, to, object))
            context.emptyOwners.emplace_back(from, Unpaired);
    }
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
            context.emptyOwners.emplace_back(clip, Black);
        }
    }
    provider->reconnectPendingClips();

    for (auto const& [clip, pieces] : context.pieces) {
        int const level = compositionLevel(timeline, clip);
        int role = Piece0;
        for (ClipTiming const& piece : pieces) {
            RangeDesc const desc {piece.timestamp, piece.timestamp + piece.duration, level, piece.trackLevel};
            if (clip->type == Timeline::Clip::VideoClip) {
                if (auto const* current = provider->videoSourceOf(clip)) {
                    SourceProvider::VideoSource copy = *current;
                    provider->mapSourceTiming(clip, piece, copy);
                    Composition::Range const* const range = provider->acquireMediaRange(composition, desc, copy);
                    ranges.insert(range);
                    record(clip, role, Kind::VideoMedia, range);
                }
            } else if (clip->type == Timeline::Clip::AudioClip) {
                if (auto const* current = provider->audioSourceOf(clip)) {
                    SourceProvider::AudioSource copy = *current;
                    provider->mapSourceTiming(clip, piece, copy);
                    Composition::Range const* const range = provider->acquireMediaRange(composition, desc, copy);
                    ranges.insert(range);
                    record(clip, role, Kind::AudioMedia, range);
                }
            }
            ++role;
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
                Composition::Range const* const range = provider->acquireMediaRange(composition, desc, copy);
                ranges.insert(range);
                record(clip, HeadFreeze, Kind::VideoMedia, range);
            }
        } else if (clip->type == Timeline::Clip::AudioClip) {
            context.empties.emplace_back(desc, Timeline::Clip::AudioClip);
            context.emptyOwners.emplace_back(clip, HeadFreeze);
        } else if (clip->type == Timeline::Clip::OverlayClip) {
            context.empties.emplace_back(desc, Timeline::Clip::VideoClip);
            context.emptyOwners.emplace_back(clip, HeadFreeze);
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
                Composition::Range const* const range
                    = provider->acquireMediaRange(composition, desc, tailFreezeOf(*current));
                ranges.insert(range);
                record(clip, TailFreeze, Kind::VideoMedia, range);
            }
        } else if (clip->type == Timeline::Clip::AudioClip) {
            context.empties.emplace_back(desc, Timeline::Clip::AudioClip);
            context.emptyOwners.emplace_back(clip, TailFreeze);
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
    for (std::size_t i = 0; i < context.empties.size(); ++i) {
        auto const& [desc, type] = context.empties[i];
        Composition::Range const* range = nullptr;
        if (type == Timeline::Clip::AudioClip)
            range = provider->acquireEmptyMediaRange(composition, desc, audio);
        else if (type == Timeline::Clip::VideoClip)
            range = provider->acquireEmptyMediaRange(composition, desc, video);
        if (!range)
            continue;
        ranges.insert(range);
        if (i < context.emptyOwners.size()) {
            auto const& [owner, role] = context.emptyOwners[i];
            record(owner, role, type == Timeline::Clip::AudioClip ? Kind::EmptyAudio : Kind::EmptyVideo, range);
        }
    }
}

int Controller::CpstEngine::compositionLevel(Timeline::Object const* timeline, Timeline::Clip const* clip) const
{
    return Timeline::compositionLevel(timeline, clip);
}

} // namespace Timeline
