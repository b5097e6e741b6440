#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Effect/Object.h"
#include "Overlay/Preset.h"
#include "Serialize/Cloner.h"
#include "Stabilization/Object.h"
#include "Timeline/ClipEngine.h"
#include "Timeline/Controller.h"
#include "Timeline/SelectionEngine.h"
#include "Transition/Object.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace Timeline {

namespace {

constexpr long long MIN = Clip::MIN_DURATION;

long long overlayDuration(int presetType)
{
    switch (presetType) {
    case 1:
        return Clip::DEFAULT_TITLE_CLIP_DURATION;
    case 2:
    case 3:
        return Clip::DEFAULT_CALLOUT_CLIP_DURATION;
    default:
        return MIN;
    }
}

template <class T> T const* cloned(Serialize::Cloner& cloner, T const* object)
{
    return object ? cloner.clone(object) : nullptr;
}

} // namespace

namespace {

// The second part of a clip split in two: a clip with the first's content and copies of what it owns.
Clip const* secondPart(Clip const* clip)
{
    auto* part = new Clip;
    part->timeline = clip->timeline;
    part->type = clip->type;
    part->name = clip->name;
    part->enabled = clip->enabled;
    part->preview = clip->preview;
    part->file = clip->file;
    part->volume = clip->volume;
    part->volumeNormalize = clip->volumeNormalize;
    part->range = clip->range;
    part->mediaTrack = clip->mediaTrack;
    part->broken = clip->broken;
    part->unlimitedDuration = clip->unlimitedDuration;
    part->sourceDuration = clip->sourceDuration;

    Serialize::Cloner cloner;
    part->transition = cloned(cloner, clip->transition);
    part->overlay = cloned(cloner, clip->overlay);
    part->volumeEnvelope = cloned(cloner, clip->volumeEnvelope);
    part->cropEnvelope = cloned(cloner, clip->cropEnvelope);
    part->moveEnvelope = cloned(cloner, clip->moveEnvelope);
    part->rhythm = cloned(cloner, clip->rhythm);
    if (clip->stabilization) {
        Stabilization::Object* stabilization = cloner.clone(clip->stabilization);
        // The new part's engine makes its own copies of these.
        stabilization->pathOriginal = clip->stabilization->pathOriginal;
        stabilization->pathStabilized = clip->stabilization->pathStabilized;
        part->stabilization = stabilization;
    }
    for (Effect::Object const* effect : clip->effects)
        part->effects.push_back(cloned(cloner, effect));
    return part;
}

// The timings of the two parts of a split `offset` ms into the clip; false when a part would be too short.
bool splitTimings(ClipTiming const& timing, long long offset, ClipTiming& first, ClipTiming& second)
{
    if (offset < MIN || timing.duration - offset < MIN)
        return false;
    first = timing;
    first.duration = offset;
    first.transitionHalf = 0;
    first.fadeOutDuration = 0;
    second = timing;
    second.timestamp = timing.timestamp + offset;
    second.sourcePosition = timing.sourcePosition + offset;
    second.duration = timing.duration - offset;
    second.fadeInDuration = 0;
    return true;
}

} // namespace

Clip const* singleSplit(Object* timeline, Clip const* clip, long long offset)
{
    auto const found = timeline->clips.find(clip);
    if (found == timeline->clips.end())
        return clip;
    ClipTiming first;
    ClipTiming second;
    if (!splitTimings(found->second, offset, first, second))
        return clip;
    Clip const* const part = secondPart(clip);
    found->second = first;
    timeline->clips[part] = second;
    return part;
}

Clip const* singleSplit(Edit& edit, Clip const* clip, long long offset)
{
    ClipTiming const* const timing = edit.timing(clip);
    ClipTiming first;
    ClipTiming second;
    if (!timing || !splitTimings(*timing, offset, first, second))
        return clip;
    Clip const* const part = secondPart(clip);
    edit.setTiming(clip, first);
    edit.setTiming(part, second);
    return part;
}

void Controller::notify(OverlayAddRequest const& request)
{
    auto const* timeline = static_cast<Object const*>(request.object);
    // The preset is handed over with the request, as a transition is: a refused one goes here.
    std::unique_ptr<Overlay::Preset const> preset(request.preset);
    if (!preset || !timeline || !Details::ObjectViewBase::ownedPointer(timeline))
        return;
    long long const duration = overlayDuration(preset->type);

    static Types::String const noName;
    auto* clip = new Clip;
    clip->timeline = timeline;
    clip->type = Clip::OverlayClip;
    clip->enabled = true;
    clip->volume = 100;
    clip->name = &noName;
    clip->overlay = preset.release();
    clip->unlimitedDuration = true;
    clip->sourceDuration = duration;

    {
        auto edit = ownChange(timeline);
        Object* const edited = edit.edited();
        ClipTiming timing;
        timing.track = edited->trackTiming(TrackTypes::MainVideo).empty() ? TrackTypes::MainVideo : request.track;
        timing.trackLevel = 0;
        timing.timestamp = request.position;
        timing.sourceDuration = duration;
        timing.sourcePosition = 0;
        timing.duration = duration;
        edited->clips[clip] = timing;
        adoptClip(timeline, clip, timing);
        handleClipInserted(edited, clip);
    }
    // The new clip alone is selected: whoever asked for it opens the selection for editing next.
    Selection::Set<Clip> const* set = timeline->selection;
    if (!set || !timeline->clips.count(clip))
        return;
    if (!Selection::View<Clip>::knows(set))
        Selection::View<Clip>::observe(set);
    auto selection = Selection::View<Clip>::change(set);
    selection->items = {clip};
}

void Controller::notify(TransitionAddRequest const& request)
{
    auto const* timeline = static_cast<Object const*>(request.object);
    std::unique_ptr<Transition::Object> transition(request.transition);
    if (!timeline || !request.clip || !Details::ObjectViewBase::ownedPointer(timeline))
        return;
    auto const found = timeline->clips.find(request.clip);
    if (found == timeline->clips.end())
        return;
    ClipTiming const timing = found->second;
    if (timing.track != TrackTypes::MainVideo || request.clip->type == Clip::OverlayClip)
        return;

    long long half = request.halfLength;
    if (timing.transitionHalf != 0 && request.clip->transition) {
        half = timing.transitionHalf;
    } else {
        Object::TrackTiming const main = timeline->trackTiming(TrackTypes::MainVideo);
        auto it = std::find_if(main.begin(), main.end(), [&](auto const& entry) { return entry.second == request.clip; });
        if (it != main.end()) {
            long long room = timing.duration;
            if (it != main.begin())
                room -= timeline->clips.at(std::prev(it)->second).transitionHalf;
            auto const next = std::next(it);
            if (next != main.end() && !next->second->unlimitedDuration) {
                ClipTiming const& nextTiming = timeline->clips.at(next->second);
                room = std::min(room, nextTiming.duration - nextTiming.transitionHalf);
            }
            half = std::min(room / 2, request.halfLength);
        }
    }
    if (half < MIN)
        return;

    {
        auto clipEdit = clipChange(request.clip);
        clipEdit->transition = transition.release();
    }
    std::vector<Clip const*> leaving;
    {
        auto edit = ownChange(timeline);
        Object* const edited = edit.edited();
        edited->clips.at(request.clip).transitionHalf = half;
        processClipsChanges(timeline, edited);
        selectionEngine()->verify(timeline, edited);
        leaving = leavingClips(timeline, edited);
    }
    cleanup(leaving);
}

void Controller::notify(SplitRequest const& request)
{
    auto const* timeline = static_cast<Object const*>(request.object);
    if (!timeline || !Details::ObjectViewBase::ownedPointer(timeline))
        return;
    std::map<Clip const*, Clip const*> parts;
    {
        // The parts are worked out over the stored timeline and then carried out on it in place.
        Edit edit(nullptr, timeline);

        auto const trackOf = [timeline](Clip const* clip) {
            auto const found = timeline->clips.find(clip);
            return found == timeline->clips.end() ? TrackTypes::NoTrack : found->second.track;
        };
        using Key = std::tuple<int, Clip const*>;
        std::set<Key> work;
        std::map<Clip const*, long long> offsets = request.positions;
        for (auto const& entry : request.positions)
            work.emplace(int(trackOf(entry.first)), entry.first);

        while (!work.empty()) {
            Clip const* const clip = std::get<1>(*work.begin());
            work.erase(work.begin());
            ClipTiming const* const inEdited = edit.timing(clip);
            if (!inEdited)
                continue;
            long long const offset = offsets[clip];
            bool const companion = inEdited->track == TrackTypes::VideoAudio;
            bool const split = companion
                || (request.positions.count(clip) && timeline->clips.count(clip) && timeline->canSplit(clip, offset));
            if (!split)
                continue;
            Clip const* const part = singleSplit(edit, clip, offset);
            parts[clip] = part;

            auto const storedLink = timeline->links.find(clip);
            if (storedLink != timeline->links.end()) {
                auto const masterPart = parts.find(storedLink->second.master);
                if (masterPart != parts.end() && masterPart->second != masterPart->first) {
                    Link link;
                    link.master = masterPart->second;
                    link.offset = 0;
                    edit.setLink(part, link);
                }
            }
            for (auto const& [slave, link] : timeline->links) {
                if (link.master != clip || !edit.link(slave))
                    continue;
                if (link.offset < offset) {
                    offsets[slave] = offset - link.offset;
                    work.emplace(int(trackOf(slave)), slave);
                } else {
                    Link moved = *edit.link(slave);
                    moved.master = part;
                    moved.offset = link.offset - offset;
                    edit.setLink(slave, moved);
                }
            }
        }
        apply(Details::ObjectViewBase::ownedPointer(timeline), edit.proposal());
    }

    Selection::Set<Clip> const* set = timeline->selection;
    std::unique_ptr<Message::View<Selection::Set<Clip>>::SetterChain> selection;
    if (set) {
        if (!Selection::View<Clip>::knows(set))
            Selection::View<Clip>::observe(set);
        selection = std::make_unique<Message::View<Selection::Set<Clip>>::SetterChain>(
            Selection::View<Clip>::change(set));
        for (auto const& [clip, part] : parts) {
            (*selection)->items.insert(clip);
            (*selection)->items.insert(part);
        }
    }
    if (selection) {
        // Parts that the rules took out again are not selected.
        auto& items = (*selection)->items;
        for (auto it = items.begin(); it != items.end();) {
            if (!timeline->clips.count(*it))
                it = items.erase(it);
            else
                ++it;
        }
    }
}

} // namespace Timeline
