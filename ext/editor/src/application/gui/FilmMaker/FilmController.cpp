#include "FilmController.h"

#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <algorithm>

namespace Film {

namespace {

long long trackLength(Timeline::Object const* timeline, TrackTypes::TrackType track)
{
    return timeline->trackDuration(timeline->trackTiming(track));
}

bool sameClipTimings(Timeline::Object const* a, Timeline::Object const* b)
{
    if (a->clips.size() != b->clips.size())
        return false;
    return std::equal(a->clips.begin(), a->clips.end(), b->clips.begin(),
        [](auto const& x, auto const& y) { return x.first == y.first && Timeline::sameTiming(x.second, y.second); });
}

} // namespace

Controller::Controller()
    : PubSub::Agent("Film::Controller")
    , m_film(std::make_unique<Film::Object>())
{
    FilmView::doAdd(m_film.get(), true);
}

Controller::~Controller()
{
    if (m_root)
        TimelineView::forget(m_root);
    m_root = nullptr;
    FilmView::doRemove(m_film.get());
    m_film.reset();
}

long long Controller::defaultDuration(long long videoMs)
{
    auto const fifth = static_cast<long long>(0.2 * double(videoMs) + 0.5);
    return std::max(Film::Object::MIN_DURATION, std::min(videoMs, fifth));
}

void Controller::setRoot(Timeline::Object const* root)
{
    if (m_root == root)
        return;
    if (m_root)
        TimelineView::forget(m_root);
    m_root = root;
    TimelineView::observe(root);
}

void Controller::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    Timeline::View::timelineChanged(timeline, before, after);
    if (!m_root || timeline != m_root || !m_film || sameClipTimings(before, after))
        return;
    long long const videoBefore = trackLength(before, TrackTypes::MainVideo);
    long long const videoAfter = trackLength(after, TrackTypes::MainVideo);
    bool const musicBefore = !before->trackTiming(TrackTypes::Music).empty();
    bool const musicAfter = !after->trackTiming(TrackTypes::Music).empty();
    long long const music = trackLength(after, TrackTypes::Music);

    long long const current = std::max(Film::Object::MIN_DURATION, m_film->expectedDuration);
    // The user has not moved the length away from what the previous video suggested.
    bool const untouched = current == defaultDuration(videoBefore);

    auto edit = FilmView::change(m_film.get());
    if (videoAfter > 2 * music && untouched && !musicBefore && musicAfter)
        edit->fitDurationToAudio = true;
    else if (musicBefore && !musicAfter)
        edit->fitDurationToAudio = false;
    if (untouched || videoBefore == 0)
        edit->expectedDuration = defaultDuration(videoAfter);
}

void Controller::timelineRemoved(Timeline::Object const* timeline)
{
    TimelineView::timelineRemoved(timeline);
    if (timeline == m_root)
        m_root = nullptr;
}

void Controller::changeRequested(Film::Object* stored, Film::Object* proposed)
{
    if (m_root && proposed->expectedDuration != stored->expectedDuration) {
        long long const video = trackLength(m_root, TrackTypes::MainVideo);
        proposed->expectedDuration = std::max(Film::Object::MIN_DURATION, std::min(proposed->expectedDuration, video));
    }
    FilmView::changeRequested(stored, proposed);
}

} // namespace Film
