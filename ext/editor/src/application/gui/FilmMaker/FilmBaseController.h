#pragma once

#include "Film/View.h"
#include "Timeline/View.h"
#include "TrackTypes/TrackType.h"

#include <QObject>

#include <memory>
#include <vector>

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// Lays the clips of one track end to end from time 0, keeping their order by start.
void arrangeTrack(TrackTypes::TrackType track, Timeline::Object* timeline);

// Base of the film-maker stages that derive an output timeline from an input timeline. Each clip a stage puts
// into its output is a slave of an input clip, its master, through the film record's clip bindings; a slave
// carries its master's properties with an identity and a timing of its own.
//
// The output argument of the synchronisation operations is the edited copy of the stage's own output timeline;
// the caller commits it. Binding changes are committed to the film record at once.
class FilmBaseController : public Timeline::View, public Film::View
{
public:
    using TimelineView = Timeline::Details::ObjectViewBase;
    using ClipView = Timeline::Details::ClipViewBase;
    using FilmView = Film::Details::ObjectViewBase;

    FilmBaseController();
    ~FilmBaseController() override;
    FilmBaseController(FilmBaseController const&) = delete;
    FilmBaseController& operator=(FilmBaseController const&) = delete;

    // The default mirroring of one input change: removeDangledSlaves, syncAddedClips, syncRemovedClips,
    // syncSlavesPositions.
    virtual void syncChanges(
        Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output);

    // Drops slaves whose master left the input; the others take their master's source duration.
    void removeDangledSlaves(Timeline::Object const* newInput, Timeline::Object* output);
    // One owned slave, timed as its master, for every clip that entered the input.
    void syncAddedClips(Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output);
    // Drops the slaves of every clip that left the input.
    void syncRemovedClips(Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output);
    // Lays each master's slaves end to end from the master's start, in the order of their source positions.
    void syncSlavesPositions(Timeline::Object const* newInput, Timeline::Object* output);
    // The main video track, then the music track, packed from 0.
    void processChanges(Timeline::Object const* input, Timeline::Object* output);
    // Copies every property of `from` into `to`; identity and timing are not properties. `clip` is not used.
    void syncChanges(Timeline::Clip const* clip, Timeline::Clip const* from, Timeline::Clip* to);

    // The first film record the stage knows; null before it observes one.
    Film::Object const* film() const;
    // Slaves bound to `master` in the film record, in binding order.
    std::vector<Timeline::Clip const*> slavesOf(Timeline::Clip const* master) const;

protected:
    using ClipView::clipChanged;
    using ClipView::removed;
    using FilmView::removed;
    using Timeline::View::timelineChanged;
    using TimelineView::removed;

    // The removal hooks, then the record is deleted when this stage owns it.
    void removed(Timeline::Object const* timeline) override;
    void removed(Timeline::Clip const* clip) override;
    // A changed master hands its new properties to the slaves this stage owns.
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before, Timeline::Clip const* after) override;

    // Adds a new clip to the clip view as owned; the stage deletes it when it leaves the view.
    Timeline::Clip const* addOwnedClip(Timeline::Clip* clip);
    // Removes every clip the stage owns, announced.
    void removeOwnedClips();
    // Sets or drops one clip binding through an edit of the film record committed at once.
    void bindClip(Timeline::Clip const* slave, Timeline::Clip const* master);
    void unbindClips(std::vector<Timeline::Clip const*> const& slaves);

private:
    // Records that left the view while its hooks or their callers may still read them: dropped from the event
    // loop, or with the stage.
    void keepUntilIdle();

    std::unique_ptr<QObject> m_idle;
    std::vector<std::unique_ptr<Timeline::Clip>> m_removedClips;
    std::vector<std::unique_ptr<Timeline::Object>> m_removedTimelines;
};
