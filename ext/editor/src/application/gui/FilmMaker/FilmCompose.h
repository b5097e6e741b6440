#pragma once

#include "gui/FilmMaker/FilmBaseController.h"

#include "Connection/View.h"

#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace BeatDetection {
class Object;
}
namespace Media {
class File;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// Beats on a time line: microseconds to strength.
using FilmBeats = std::map<long long, double>;

// The strongest beat within `window` (ms before, ms after) of `time` (ms), the earliest of equal ones; `time`
// itself when no beat lies in the window. The window's far end is left out.
long long findBeat(FilmBeats const& beats, long long time, std::pair<long long, long long> const& window);

// The film maker's composing stage. From the analysed timeline (one clip per scene, music clips with their beats)
// it makes the film: music repeated to the length wanted, scenes picked fairly across the source files, scene
// ends moved onto strong beats, everything cut to the final length, fades at both ends. Every composition starts
// from fresh copies of the analysed clips and draws the same random numbers, so the same input gives the same film.
class FilmCompose : public FilmBaseController, public Connection::View<Media::File, BeatDetection::Object>
{
public:
    using Scenes = std::deque<Timeline::Clip const*>;

    FilmCompose(Timeline::Object const* source, Film::Object const* film);
    ~FilmCompose() override;

    Timeline::Object const* composed() const { return m_composed; }

    // Rebuilds the composed timeline; the scheduler calls it a little after the last change of the input.
    void compose();

    // The steps of a composition, each on a working timeline.
    void repeat(Timeline::Object* timeline, TrackTypes::TrackType track, long long length);
    void filterScenes(Timeline::Object* timeline, long long length);
    FilmBeats allBeats(Timeline::Object const* timeline) const;
    void adjustToBeats(Timeline::Object* timeline, FilmBeats const& beats, long long maxShift);
    void cutFilm(Timeline::Object* timeline, long long length);
    void tuneFades(Timeline::Object* timeline, long long fadeIn, long long fadeOut);

    // The clips of the video and of the music track by start.
    static Scenes allScenes(Timeline::Object const* timeline);
    static Scenes allAudio(Timeline::Object const* timeline);

protected:
    using FilmBaseController::timelineChanged;
    using TimelineView::timelineRemoved;
    void timelineChanged(Timeline::Object const* timeline) override;
    void timelineRemoved(Timeline::Object const* timeline) override;
    void expectedDurationChanged(Film::Object const* film, long long duration) override;
    void fitToAudioChanged(Film::Object const* film, bool fit) override;

private:
    // Drops the clip from the timeline and its binding from the film record.
    void dropClip(Timeline::Object* timeline, Timeline::Clip const* clip);
    // Owned clips that no longer lie in the composed timeline leave the stage.
    void releaseUnusedClips();

    std::unique_ptr<Vorlix::Util::Scheduler<FilmCompose>> m_scheduler;
    Timeline::Object const* m_source = nullptr;
    Timeline::Object const* m_composed = nullptr;
};
