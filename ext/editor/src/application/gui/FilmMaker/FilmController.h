#pragma once

#include "Film/View.h"
#include "Timeline/View.h"

#include <memory>

namespace Film {

// Owner of the film maker's record. It derives the expected film length and the fit-to-music switch from the
// analysed timeline (the root) whenever that timeline's clips move, and keeps every requested length within
// the root's video.
class Controller : public Film::View, public Timeline::View
{
public:
    using FilmView = Film::Details::ObjectViewBase;
    using TimelineView = Timeline::Details::ObjectViewBase;

    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    Film::Object const* film() const { return m_film.get(); }
    Timeline::Object const* root() const { return m_root; }
    void setRoot(Timeline::Object const* root);

    // A fifth of the video, rounded, within the shortest film and the video itself.
    static long long defaultDuration(long long videoMs);

protected:
    using FilmView::changeRequested;
    using Timeline::View::timelineChanged;
    using TimelineView::timelineRemoved;

    void changeRequested(Film::Object* stored, Film::Object* proposed) override;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;
    void timelineRemoved(Timeline::Object const* timeline) override;

private:
    std::unique_ptr<Film::Object> m_film;
    Timeline::Object const* m_root = nullptr;
};

} // namespace Film
