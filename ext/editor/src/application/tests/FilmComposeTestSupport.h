#pragma once

#include "TimelineMediaRig.h"

#include "BeatDetection/Object.h"
#include "Composition/BaseController.h"
#include "Effect/Helper.h"
#include "Film/View.h"
#include "Resource/Controller.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <testsupport/TestMedia.h>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace FilmComposeTest {

using Timeline::Clip;
using Timeline::ClipTiming;
using namespace TrackTypes;

inline ClipTiming timing(TrackType track, long long timestamp, long long duration, long long sourcePosition = 0,
    long long sourceDuration = 60000)
{
    ClipTiming t;
    t.track = track;
    t.timestamp = timestamp;
    t.duration = duration;
    t.sourcePosition = sourcePosition;
    t.sourceDuration = sourceDuration;
    return t;
}

// The editor's controllers that a film stage's output needs: the real media, composition and timeline owners.
struct StageRig : MediaTest::TimelineRig
{
    MediaTest::FileRequester files;

    // An opened file of the generated media; null when it did not open.
    Media::File const* open(QString const& path)
    {
        if (path.isEmpty())
            return nullptr;
        Media::File const* file = files.open(path);
        if (!files.waitDone(file) || !file->isOpened)
            return nullptr;
        return file;
    }
};

// Media the film tests use, made by ffmpeg on first use.
inline QString videoWithSound()
{
    Klipwerk::Test::VideoSpec spec;
    spec.durationSec = 2.0;
    return Klipwerk::Test::TestMedia::video(spec);
}

inline QString silentVideo()
{
    Klipwerk::Test::VideoSpec spec;
    spec.durationSec = 2.0;
    spec.withAudio = false;
    return Klipwerk::Test::TestMedia::video(spec);
}

inline QString still()
{
    return Klipwerk::Test::TestMedia::still({});
}

inline QString music()
{
    Klipwerk::Test::AudioSpec spec;
    spec.durationSec = 3.0;
    return Klipwerk::Test::TestMedia::audio(spec);
}

// Counts the changes of one timeline it observes.
class ChangeCounter : public Timeline::Details::ObjectViewBase
{
public:
    explicit ChangeCounter(Timeline::Object const* timeline)
        : PubSub::Agent("ChangeCounter")
    {
        timelineObserve(timeline);
    }

    int changes = 0;

protected:
    void timelineChanged(Timeline::Object const*, Timeline::Object const*) override { ++changes; }
};

// Asks the owner of a film record for changes, as the preview page does.
class FilmClient : public Film::View
{
public:
    explicit FilmClient(Film::Object const* film)
        : PubSub::Agent("FilmClient")
    {
        observe(film);
    }
    void requestDuration(long long ms)
    {
        auto edit = change(nullptr);
        edit->expectedDuration = ms;
    }
};

// Plays the stages upstream of the one under test: owns the film record and timelines with clips built by hand,
// and edits them as a stage does, each edit told at once.
class FilmBench : public Timeline::View, public Film::View
{
public:
    using TimelineView = Timeline::Details::ObjectViewBase;
    using ClipView = Message::View<Timeline::Clip>;
    using FilmView = Film::Details::ObjectViewBase;

    FilmBench()
        : PubSub::Agent("FilmBench")
        , m_film(std::make_unique<Film::Object>())
    {
        FilmView::doAdd(m_film.get(), true);
    }

    ~FilmBench() override
    {
        for (auto const& clip : m_clips)
            ClipView::forget(clip.get());
        for (auto const& timeline : m_timelines)
            TimelineView::forget(timeline.get());
        FilmView::forget(m_film.get());
    }

    Film::Object const* film() const { return m_film.get(); }

    Timeline::Object const* addTimeline()
    {
        m_timelines.push_back(std::make_unique<Timeline::Object>());
        TimelineView::doAdd(m_timelines.back().get(), true);
        return m_timelines.back().get();
    }

    // A clip owned here and put into `timeline`; `setup` fills its fields first.
    Clip const* addClip(Timeline::Object const* timeline, ClipTiming const& at, Clip::ClipType type,
        Media::File const* file, std::function<void(Clip&)> const& setup = {})
    {
        m_clips.push_back(std::make_unique<Clip>());
        Clip* clip = m_clips.back().get();
        clip->type = type;
        clip->file = file;
        clip->sourceDuration = at.sourceDuration;
        if (setup)
            setup(*clip);
        ClipView::doAdd(clip, true);
        editTimeline(timeline, [&](Timeline::Object& edited) { edited.clips[clip] = at; });
        return clip;
    }

    // Beats at the given times (ms) with the given strengths, owned by the bench.
    BeatDetection::Object const* rhythm(std::map<long long, double> const& beatsMs)
    {
        m_rhythms.push_back(std::make_unique<BeatDetection::Object>());
        for (auto const& [ms, strength] : beatsMs)
            m_rhythms.back()->beats[ms * 1000] = strength;
        return m_rhythms.back().get();
    }

    void editTimeline(Timeline::Object const* timeline, std::function<void(Timeline::Object&)> const& edit)
    {
        Timeline::Object edited(*timeline);
        edit(edited);
        TimelineView::doChange(timeline, &edited);
    }

    void editFilm(std::function<void(Film::Object&)> const& edit)
    {
        Film::Object edited(*m_film);
        edit(edited);
        FilmView::doChange(m_film.get(), &edited);
    }

    // Records that `derived` was made from `from`, and each clip of `clips` from its master.
    void bind(Timeline::Object const* from, Timeline::Object const* derived,
        std::map<Clip const*, Clip const*> const& clips = {})
    {
        editFilm([&](Film::Object& film) {
            film.timelineBindings[from] = derived;
            for (auto const& [slave, master] : clips)
                film.clipBindings[slave] = master;
        });
    }

private:
    std::unique_ptr<Film::Object> m_film;
    std::vector<std::unique_ptr<Timeline::Object>> m_timelines;
    std::vector<std::unique_ptr<Clip>> m_clips;
    std::vector<std::unique_ptr<BeatDetection::Object>> m_rhythms;
};

} // namespace FilmComposeTest
