#pragma once

// A stand-in owner of timelines and clips for the undo and clipboard tests and benchmarks: it
// completes each change request with the placement rules, takes recorded states as they are, takes
// over the clips and their content that enter a timeline, deletes what a change replaces after it
// was published, and splits on request. A separate editing view sends the requests a user's edits
// would.

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "PubSub/Subscriber.h"
#include "Selection/Set.h"
#include "Stabilization/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/PlacementRules.h"
#include "Timeline/RecordedStateRequest.h"
#include "Timeline/SplitRequest.h"
#include "Timeline/View.h"
#include "TimelineClient.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace StateUndoTest {

using Timeline::Clip;
using Timeline::ClipTiming;
using namespace TrackTypes;

inline ClipTiming timing(TrackType track, long long timestamp, long long duration, long long sourceDuration = 100000)
{
    ClipTiming t;
    t.track = track;
    t.timestamp = timestamp;
    t.duration = duration;
    t.sourceDuration = sourceDuration;
    return t;
}

using OwnerRequests = PubSub::Subscriber<Timeline::SplitRequest, Timeline::RecordedStateRequest>;

class FakeOwner : public Timeline::Details::ObjectViewBase,
                  public Timeline::Details::ClipViewBase,
                  public Selection::View<Timeline::Clip>,
                  public OwnerRequests
{
public:
    using Set = Selection::Set<Timeline::Clip>;

    FakeOwner()
        : PubSub::Agent("Timeline::Controller")
    { }

    ~FakeOwner() override
    {
        for (auto& timeline : m_timelines) {
            OwnerRequests::unsubscribe(timeline.get());
            Timeline::Details::ObjectViewBase::forget(timeline.get());
        }
        for (auto& [clip, owned] : m_clips) {
            Timeline::Details::ClipViewBase::forget(clip);
            deleteContent(*owned);
        }
        for (auto& set : m_sets)
            Selection::View<Timeline::Clip>::forget(set.get());
    }

    Timeline::Object const* addTimeline()
    {
        m_sets.push_back(std::make_unique<Set>());
        Selection::View<Timeline::Clip>::doAdd(m_sets.back().get(), true);
        m_timelines.push_back(std::make_unique<Timeline::Object>());
        Timeline::Object* timeline = m_timelines.back().get();
        timeline->selection = m_sets.back().get();
        Timeline::Details::ObjectViewBase::doAdd(timeline, true);
        OwnerRequests::subscribe(timeline);
        return timeline;
    }

    Media::File const* makeFile(QString const& path)
    {
        m_strings.push_back(std::make_unique<Types::String>(path));
        auto file = std::make_unique<Media::File>();
        file->path = m_strings.back().get();
        file->length = 100000;
        Media::File const* raw = file.get();
        m_files[raw] = std::move(file);
        return raw;
    }

    // The owner's removal of a timeline: announced first, then its clips are deleted.
    void removeTimeline(Timeline::Object const* timeline)
    {
        OwnerRequests::unsubscribe(timeline);
        std::map<Clip const*, ClipTiming> const clips = timeline->clips;
        Timeline::Details::ObjectViewBase::doRemove(timeline);
        for (auto const& [clip, clipTiming] : clips) {
            if (!m_clips.count(clip))
                continue;
            Timeline::Details::ClipViewBase::doRemove(clip);
            deleteContent(*m_clips.at(clip));
            m_clips.erase(clip);
        }
    }

    bool ownsClip(Clip const* clip) const { return m_clips.count(clip) != 0; }
    std::size_t clipCount() const { return m_clips.size(); }
    int splits = 0;

protected:
    using Timeline::Details::ClipViewBase::changeRequested;
    using Timeline::Details::ObjectViewBase::changeRequested;

    void changeRequested(Timeline::Object* stored, Timeline::Object* edited) override
    {
        apply(stored, edited, applyRules);
    }

    void notify(Timeline::RecordedStateRequest const& request) override
    {
        if (!takesRecordedStates)
            return;
        request.carriedOut = true;
        auto* stored = request.object;
        Timeline::Object edited(*stored);
        edited.clips = request.state->clips;
        edited.links = request.state->links;
        edited.mutedTracks = request.state->mutedTracks;
        edited.hiddenTracks = request.state->hiddenTracks;
        apply(stored, &edited, false);
    }

    void apply(Timeline::Object* stored, Timeline::Object* edited, bool complete)
    {
        for (auto& [clip, clipTiming] : edited->clips) {
            if (!m_clips.count(clip))
                adopt(stored, const_cast<Clip*>(clip));
        }
        if (complete)
            rules.processClipsChanges(stored, edited);
        edited->selection = stored->selection;
        if (Set const* set = stored->selection) {
            std::set<Clip const*> kept;
            for (Clip const* clip : set->items) {
                if (edited->clips.count(clip))
                    kept.insert(clip);
            }
            if (kept != set->items) {
                auto edit = Selection::View<Timeline::Clip>::change(set);
                edit->items = kept;
            }
        }
        Timeline::Details::ObjectViewBase::changeRequested(stored, edited);
        // `edited` holds the previous state now.
        for (auto const& [clip, clipTiming] : edited->clips) {
            if (stored->clips.count(clip) || !m_clips.count(clip))
                continue;
            Timeline::Details::ClipViewBase::doRemove(clip);
            deleteContent(*m_clips.at(clip));
            m_clips.erase(clip);
        }
    }

    void changeRequested(Timeline::Clip* stored, Timeline::Clip* edited) override
    {
        std::vector<std::unique_ptr<Serialize::ISerializable>> replaced;
        auto replace = [&replaced](auto const* before, auto const* after) {
            if (before && before != after)
                replaced.emplace_back(
                    const_cast<Serialize::ISerializable*>(static_cast<Serialize::ISerializable const*>(before)));
        };
        replace(stored->transition, edited->transition);
        replace(stored->overlay, edited->overlay);
        replace(stored->volumeEnvelope, edited->volumeEnvelope);
        replace(stored->cropEnvelope, edited->cropEnvelope);
        replace(stored->moveEnvelope, edited->moveEnvelope);
        replace(stored->rhythm, edited->rhythm);
        replace(stored->stabilization, edited->stabilization);
        // Effects an edit takes out of the list are the editor's to delete, as with the timeline controller.
        Timeline::Details::ClipViewBase::changeRequested(stored, edited);
    }

    void notify(Timeline::SplitRequest const& request) override
    {
        auto* stored = request.object;
        Timeline::Object edited(*stored);
        bool any = false;
        for (auto const& [clip, offset] : request.positions) {
            if (!stored->clips.count(clip) || !stored->canSplit(clip, offset))
                continue;
            ClipTiming first = stored->clips.at(clip);
            auto* second = new Clip(*clip);
            // The second part shares no content with the first.
            second->transition = nullptr;
            second->volumeEnvelope = nullptr;
            second->cropEnvelope = nullptr;
            second->moveEnvelope = nullptr;
            second->rhythm = nullptr;
            second->stabilization = nullptr;
            second->overlay = nullptr;
            second->effects.clear();
            ClipTiming secondTiming = first;
            secondTiming.timestamp += offset;
            secondTiming.sourcePosition += offset;
            secondTiming.duration -= offset;
            first.duration = offset;
            first.transitionHalf = 0;
            edited.clips[clip] = first;
            edited.clips[second] = secondTiming;
            any = true;
        }
        if (any) {
            ++splits;
            changeRequested(stored, &edited);
        }
    }

    Timeline::PlacementRules rules;

public:
    // Off, changes are stored as proposed (overlapping main-track clips, say).
    bool applyRules = true;
    // Off, recorded states come as ordinary changes, as to an owner that does not know them.
    bool takesRecordedStates = true;

private:
    void adopt(Timeline::Object const* stored, Clip* clip)
    {
        clip->timeline = stored;
        m_clips[clip].reset(clip);
        if (clip->file && !m_files.count(clip->file))
            m_files[clip->file].reset(const_cast<Media::File*>(clip->file));
        Timeline::Details::ClipViewBase::doAdd(clip, true);
    }

    static void deleteContent(Clip const& clip)
    {
        delete clip.transition;
        delete clip.overlay;
        delete clip.volumeEnvelope;
        delete clip.cropEnvelope;
        delete clip.moveEnvelope;
        delete clip.rhythm;
        delete clip.stabilization;
        for (Effect::Object const* effect : clip.effects)
            delete effect;
    }

    std::vector<std::unique_ptr<Timeline::Object>> m_timelines;
    std::vector<std::unique_ptr<Set>> m_sets;
    std::map<Clip const*, std::unique_ptr<Clip>> m_clips;
    std::map<Media::File const*, std::unique_ptr<Media::File>> m_files;
    std::vector<std::unique_ptr<Types::String>> m_strings;
};

// The edits of a user: change requests to the owner, as any view makes them.
class Editor : public TimelineTest::Proposer
{
public:
    Editor()
        : PubSub::Agent("StateUndoTest::Editor")
    { }

    Message::View<Timeline::Object>::SetterChain edit(Timeline::Object const* timeline)
    {
        return timelineChange(timeline);
    }
    Message::View<Timeline::Clip>::SetterChain editClip(Clip const* clip)
    {
        return Timeline::Details::ClipViewBase::change(clip);
    }
};

} // namespace StateUndoTest
