#pragma once

// The placement rules alone, given the edits the controller rows make: a timeline grown and edited by mixed
// insert, move, trim and split proposals, each completed as the new stored state, either from a proposed copy
// of the whole timeline or in place from what the edit changes.

#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/PlacementRules.h"
#include "Transition/Object.h"

#include <memory>
#include <random>
#include <vector>

namespace RulesBench {

using Timeline::Clip;
using Timeline::ClipTiming;
using namespace TrackTypes;

class Editor
{
public:
    Timeline::Object stored;
    Timeline::PlacementRules rules;
    std::vector<std::unique_ptr<Clip>> clips;
    std::vector<std::unique_ptr<Transition::Object>> transitionObjects;
    std::mt19937 random {42};
    // New clips as the controller rows make them: overlay titles, and a transition at the end of a quarter of the
    // main-track clips.
    bool likeController = false;

    long long pick(long long from, long long to) { return std::uniform_int_distribution<long long>(from, to)(random); }

    Clip* add(TrackType track)
    {
        clips.push_back(std::make_unique<Clip>());
        Clip* const clip = clips.back().get();
        clip->type = track == MainVideo || track == OverlayVideo ? Clip::VideoClip : Clip::AudioClip;
        if (likeController && track == Titles) {
            clip->type = Clip::OverlayClip;
            clip->unlimitedDuration = true;
        }
        if (likeController)
            clip->sourceDuration = 10000;
        clip->timeline = &stored;
        return clip;
    }

    // A new clip on a random track, with its timing.
    std::pair<Clip const*, ClipTiming> newClip()
    {
        static const TrackType kTracks[] = {MainVideo, MainVideo, OverlayVideo, LinkedAudio, Titles, Music};
        TrackType const track = kTracks[pick(0, 5)];
        ClipTiming t;
        t.track = track;
        t.timestamp = pick(0, 2000000);
        t.sourceDuration = 10000;
        t.duration = pick(500, 8000);
        Clip* const clip = add(track);
        if (likeController && track == MainVideo && pick(0, 3) == 0) {
            transitionObjects.push_back(std::make_unique<Transition::Object>());
            clip->transition = transitionObjects.back().get();
            t.transitionHalf = 200;
        }
        return {clip, t};
    }

    // The second half of a clip split in the middle, whose own timing becomes the first half. A transition at the
    // clip's end stays at the end, with the second half.
    std::pair<Clip const*, ClipTiming> splitHalf(Clip const* clip, ClipTiming& t)
    {
        ClipTiming rest = t;
        rest.timestamp += t.duration / 2;
        rest.sourcePosition += t.duration / 2;
        rest.duration -= t.duration / 2;
        t.duration /= 2;
        if (likeController)
            t.transitionHalf = 0;
        clips.push_back(std::make_unique<Clip>(*clip));
        return {clips.back().get(), rest};
    }

    void edit(Timeline::Object& edited, bool grow)
    {
        int const kind = grow ? 0 : int(pick(0, 3));
        if (kind == 0 || edited.clips.empty()) {
            edited.clips.insert(newClip());
            return;
        }
        auto it = edited.clips.begin();
        std::advance(it, pick(0, static_cast<long long>(edited.clips.size()) - 1));
        ClipTiming& t = it->second;
        if (kind == 1)
            t.timestamp = pick(0, 2000000);
        else if (kind == 2)
            t.duration = pick(500, 8000);
        else if (edited.canSplit(it->first, t.duration / 2))
            edited.clips.insert(splitHalf(it->first, t));
    }

    void commit(Timeline::Object& edited)
    {
        rules.processClipsChanges(&stored, &edited);
        stored = edited;
    }
};

// The same edits completed in place: only what an edit proposes is handed over, with the values it replaces.
class InPlaceEditor : public Editor
{
public:
    void edit(bool grow)
    {
        Timeline::Changes changes;
        auto const set = [&](Clip const* clip, ClipTiming const& timing) {
            auto const found = stored.clips.find(clip);
            auto& change = changes.clips[clip];
            if (found != stored.clips.end() && !change.before)
                change.before = found->second;
            stored.clips.insert_or_assign(clip, timing);
        };
        int const kind = grow ? 0 : int(pick(0, 3));
        if (kind == 0 || stored.clips.empty()) {
            auto const [clip, t] = newClip();
            set(clip, t);
        } else {
            auto it = stored.clips.begin();
            std::advance(it, pick(0, static_cast<long long>(stored.clips.size()) - 1));
            Clip const* const clip = it->first;
            ClipTiming t = it->second;
            if (kind == 1) {
                t.timestamp = pick(0, 2000000);
                set(clip, t);
            } else if (kind == 2) {
                t.duration = pick(500, 8000);
                set(clip, t);
            } else if (stored.canSplit(clip, t.duration / 2)) {
                auto const [part, rest] = splitHalf(clip, t);
                set(clip, t);
                set(part, rest);
            }
        }
        rules.completeInPlace(&stored, changes);
    }

    void growTo(std::size_t count)
    {
        while (stored.clips.size() < count)
            edit(true);
    }
};

} // namespace RulesBench
