#include "FilmComposeTestSupport.h"

#include "gui/FilmMaker/FilmCompose.h"

#include "Media/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace FilmComposeTest;

namespace {

struct Placed
{
    std::string name;
    long long timestamp, duration, sourcePosition, fadeIn, fadeOut;

    bool operator==(Placed const& o) const
    {
        return name == o.name && timestamp == o.timestamp && duration == o.duration
            && sourcePosition == o.sourcePosition && fadeIn == o.fadeIn && fadeOut == o.fadeOut;
    }
};

std::ostream& operator<<(std::ostream& out, Placed const& p)
{
    return out << "{" << p.name << " at " << p.timestamp << " for " << p.duration << " from " << p.sourcePosition
               << ", fades " << p.fadeIn << "/" << p.fadeOut << "}";
}

// The analysed timeline of three videos cut into scenes and one music clip, built as the analysis stage
// leaves it: each scene a slave of its imported video, the analysed timeline bound to the imported one.
class FilmComposeTest : public ::testing::Test
{
protected:
    struct Scene
    {
        char const* name;
        int file;
        long long timestamp, duration, sourcePosition;
    };

    void SetUp() override
    {
        imported = bench.addTimeline();
        analysed = bench.addTimeline();
        bench.bind(imported, analysed);
    }
    void TearDown() override
    {
        compositions.reset();
        stage.reset();
        MediaTest::settle();
    }

    // The files are one array, so their records lie in index order; the composer must not care.
    Media::File const* file(int index) const { return &files[static_cast<std::size_t>(index)]; }

    void addScenes(std::vector<Scene> const& scenes)
    {
        std::map<int, Clip const*> videos;
        for (Scene const& s : scenes) {
            if (!videos.count(s.file))
                videos[s.file]
                    = bench.addClip(imported, timing(MainVideo, 100000 * s.file, 10000), Clip::VideoClip, file(s.file));
            Clip const* clip = bench.addClip(
                analysed, timing(MainVideo, s.timestamp, s.duration, s.sourcePosition), Clip::VideoClip, file(s.file));
            bench.editFilm([&](Film::Object& film) { film.clipBindings[clip] = videos[s.file]; });
            names[clip] = s.name;
        }
    }

    // Beats every 500 ms from 0 to 4000, stronger on every third and at 1700.
    Clip const* addMusic(long long duration)
    {
        std::map<long long, double> beats;
        for (int k = 0; k <= 8; ++k)
            beats[500 * k] = k % 3 == 0 ? 2.0 : 1.0;
        beats[1700] = 2.5;
        BeatDetection::Object const* rhythm = bench.rhythm(beats);
        Clip const* song = bench.addClip(imported, timing(Music, 0, duration), Clip::AudioClip, file(3));
        Clip const* clip = bench.addClip(
            analysed, timing(Music, 0, duration), Clip::AudioClip, file(3), [&](Clip& c) { c.rhythm = rhythm; });
        bench.editFilm([&](Film::Object& film) { film.clipBindings[clip] = song; });
        names[clip] = "music";
        return clip;
    }

    void addThreeVideos()
    {
        addScenes({{"a0", 0, 0, 2500, 0}, {"a1", 0, 2500, 3500, 2500}, {"a2", 0, 6000, 4500, 6000},
            {"b0", 1, 10500, 3000, 0}, {"b1", 1, 13500, 4000, 3000}, {"c0", 2, 17500, 2000, 0},
            {"c1", 2, 19500, 2000, 2000}, {"c2", 2, 21500, 2000, 4000}, {"c3", 2, 23500, 2000, 6000}});
    }

    void makeStage()
    {
        stage = std::make_unique<FilmCompose>(analysed, bench.film());
        ASSERT_NE(stage->composed(), nullptr);
        compositions = std::make_unique<ChangeCounter>(stage->composed());
    }

    // Waits for one more composition, which comes a little after the last change.
    void waitForComposition()
    {
        int const before = compositions->changes;
        ASSERT_TRUE(MediaTest::waitUntil([&] { return compositions->changes > before; }, 30000));
        MediaTest::settle();
    }

    // The composed clips by track and start, named after the analysed clip each was made from.
    std::vector<Placed> film() const
    {
        std::vector<Placed> placed;
        Timeline::Object const* composed = stage->composed();
        for (TrackType track : {MainVideo, Music}) {
            for (auto const& [start, clip] : composed->trackTiming(track)) {
                ClipTiming const& t = composed->clips.at(clip);
                auto const master = bench.film()->clipBindings.find(clip);
                std::string name = "?";
                if (master != bench.film()->clipBindings.end() && names.count(master->second))
                    name = names.at(master->second);
                placed.push_back(
                    {name, t.timestamp, t.duration, t.sourcePosition, t.fadeInDuration, t.fadeOutDuration});
            }
        }
        return placed;
    }

    FilmBench bench;
    std::array<Media::File, 4> files;
    std::map<Clip const*, std::string> names;
    Timeline::Object const* imported = nullptr;
    Timeline::Object const* analysed = nullptr;
    std::unique_ptr<FilmCompose> stage;
    std::unique_ptr<ChangeCounter> compositions;
};

TEST(FilmFindBeat, PicksTheStrongestBeatOfTheWindowAndTheEarliestOfEqualOnes)
{
    FilmBeats const beats {{1000000, 1.0}, {1400000, 3.0}, {1600000, 3.0}, {2000000, 5.0}, {2500000, 2.0}};
    struct Case
    {
        long long time, before, after, expected;
    };
    Case const cases[] = {
        {1500, 500, 499, 1400}, // equal strengths: the earliest
        {1500, 600, 500, 1400}, // the far end (2000) is left out
        {1500, 600, 501, 2000},
        {1500, 50, 50, 1500}, // nothing in the window
        {3000, 400, 400, 3000}, // past the last beat
        {0, 2000, 1000, 0}, // the only beat at the far end
        {0, 2000, 1001, 1000},
        {2300, 300, 100, 2000},
    };
    for (Case const& c : cases)
        EXPECT_EQ(findBeat(beats, c.time, {c.before, c.after}), c.expected) << c.time << " " << c.before;
    EXPECT_EQ(findBeat({}, 1234, {2000, 2000}), 1234);
    // Beat times in microseconds that are not whole milliseconds come back truncated.
    EXPECT_EQ(findBeat({{1234567, 1.0}}, 1000, {500, 500}), 1234);
}

TEST_F(FilmComposeTest, ScriptedScenesAndBeatsGiveTheSameFilmEveryTime)
{
    addThreeVideos();
    Clip const* music = addMusic(4000);
    ASSERT_NE(music, nullptr);
    bench.editFilm([](Film::Object& film) { film.expectedDuration = 10000; });
    makeStage();
    waitForComposition();

    // The music is repeated to 10 s; the beats of its repeats count from their own starts (a2 ends on the
    // second repeat's 1700), b1 already ends on a beat, c1 is shortened onto the strong beat at 11000.
    std::vector<Placed> const expected {
        {"a2", 0, 5700, 4800, 1000, 0},
        {"b1", 5700, 4000, 3000, 0, 0},
        {"c1", 9700, 1300, 2000, 0, 1000},
        {"music", 0, 4000, 0, 0, 0},
        {"music", 4000, 4000, 0, 0, 0},
        {"music", 8000, 3000, 0, 0, 1000},
    };
    EXPECT_EQ(film(), expected);

    // Another composition of the same input: the same film, and only its clips stay with the composer.
    bench.editTimeline(analysed, [](Timeline::Object&) {});
    waitForComposition();
    EXPECT_EQ(film(), expected);
    std::size_t owned = 0;
    for (auto const& [clip, entry] : stage->FilmBaseController::ClipView::knownObjects())
        owned += entry.owned ? 1 : 0;
    EXPECT_EQ(owned, stage->composed()->clips.size());
    EXPECT_EQ(bench.film()->timelineBindings.at(analysed), stage->composed());
}

TEST_F(FilmComposeTest, TheLengthFollowsTheMusicOrTheExpectedDuration)
{
    struct Case
    {
        char const* what;
        bool fit;
        long long music; // ms, 0 for none
        std::vector<Placed> expected;
    };
    std::vector<Case> const cases {
        {"fit to 6 s of music: cut inside b1, no music fade", true, 6000,
            {{"a2", 0, 3000, 6000, 1000, 0}, {"b1", 3000, 3000, 3000, 0, 1000}, {"music", 0, 6000, 0, 0, 0}}},
        {"fit without music: nothing", true, 0, {}},
        {"10 s without music: the scenes as they are", false, 0,
            {{"a2", 0, 4500, 6000, 1000, 0}, {"b1", 4500, 4000, 3000, 0, 0}, {"c1", 8500, 2000, 2000, 0, 1000}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        names.clear();
        imported = bench.addTimeline();
        analysed = bench.addTimeline();
        bench.bind(imported, analysed);
        addThreeVideos();
        if (c.music)
            addMusic(c.music);
        bench.editFilm([&](Film::Object& film) {
            film.expectedDuration = 10000;
            film.fitDurationToAudio = c.fit;
        });
        makeStage();
        waitForComposition();
        EXPECT_EQ(film(), c.expected);
        compositions.reset();
        stage.reset();
    }
}

TEST_F(FilmComposeTest, TheFilmDoesNotDependOnWhereTheFileRecordsLie)
{
    // The same three videos, their file records handed out in every order: the records' places in memory
    // differ from run to run, the film must not.
    std::vector<Placed> const expected {
        {"a2", 0, 5700, 4800, 1000, 0},
        {"b1", 5700, 4000, 3000, 0, 0},
        {"c1", 9700, 1300, 2000, 0, 1000},
        {"music", 0, 4000, 0, 0, 0},
        {"music", 4000, 4000, 0, 0, 0},
        {"music", 8000, 3000, 0, 0, 1000},
    };
    std::vector<std::unique_ptr<FilmCompose>> earlier;
    std::array<int, 3> records {0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << "records " << records[0] << records[1] << records[2]);
        names.clear();
        imported = bench.addTimeline();
        analysed = bench.addTimeline();
        bench.bind(imported, analysed);
        int const a = records[0], b = records[1], c = records[2];
        addScenes({{"a0", a, 0, 2500, 0}, {"a1", a, 2500, 3500, 2500}, {"a2", a, 6000, 4500, 6000},
            {"b0", b, 10500, 3000, 0}, {"b1", b, 13500, 4000, 3000}, {"c0", c, 17500, 2000, 0},
            {"c1", c, 19500, 2000, 2000}, {"c2", c, 21500, 2000, 4000}, {"c3", c, 23500, 2000, 6000}});
        addMusic(4000);
        bench.editFilm([](Film::Object& film) { film.expectedDuration = 10000; });
        makeStage();
        waitForComposition();
        EXPECT_EQ(film(), expected);
        // Kept to the end, so that no later timeline takes the place of one the film record still names.
        earlier.push_back(std::move(stage));
        compositions.reset();
    } while (std::next_permutation(records.begin(), records.end()));
    while (!earlier.empty())
        earlier.pop_back();
}

TEST_F(FilmComposeTest, PickingSetsTheNeighboursOfEachFirstPickAside)
{
    // The first pick falls on the first file; which scene it takes follows from the draws of the fixed seed and
    // the number of scenes, so each row adds the scenes of a second file to land on the scene named.
    struct Case
    {
        char const* what;
        int first, second; // scenes of each file, 1000 ms each
        long long length;
        std::set<std::string> expected;
    };
    Case const cases[] = {
        {"A B C D, B picked: C then A aside, D stays", 4, 2, 3000, {"0.1", "0.3", "1.0"}},
        {"the same, one more: A comes back before C", 4, 2, 4000, {"0.0", "0.1", "0.3", "1.0"}},
        {"A B C, B picked: only C aside, A stays", 3, 1, 3000, {"0.0", "0.1", "1.0"}},
        {"A B C, C picked: nothing aside", 3, 6, 3000, {"0.1", "0.2", "1.1"}},
    };
    makeStage();
    for (Case const& c : cases) {
        Timeline::Object const* shelf = bench.addTimeline();
        Timeline::Object working;
        std::map<Clip const*, std::string> scene;
        long long at = 0;
        for (int f = 0; f < 2; ++f) {
            for (int i = 0; i < (f == 0 ? c.first : c.second); ++i) {
                Clip const* clip = bench.addClip(shelf, timing(MainVideo, at, 1000), Clip::VideoClip, file(f));
                working.clips[clip] = timing(MainVideo, at, 1000);
                scene[clip] = std::to_string(f) + "." + std::to_string(i);
                at += 1000;
            }
        }
        stage->filterScenes(&working, c.length);
        std::set<std::string> kept;
        for (auto const& entry : working.clips)
            kept.insert(scene.at(entry.first));
        EXPECT_EQ(kept, c.expected) << c.what;
    }
}

TEST_F(FilmComposeTest, SceneEndsMoveOntoBeatsAsFarAsTheSourceAllows)
{
    makeStage();
    struct Case
    {
        char const* what;
        long long beat, duration, sourcePosition;
        bool still;
        long long newDuration, newSourcePosition;
    };
    Case const cases[] = {
        {"a beat before the end cuts the scene", 3000, 4000, 0, false, 3000, 0},
        {"from the source's start it cannot grow", 5000, 4000, 0, false, 4000, 0},
        {"it grows by starting earlier in its source", 5000, 4000, 3000, false, 5000, 2000},
        {"a still grows and keeps its start", 5000, 4000, 3000, true, 5000, 3000},
        {"no further than half the scene", 1900, 4000, 0, false, 4000, 0},
    };
    for (Case const& c : cases) {
        Timeline::Object const* shelf = bench.addTimeline();
        Clip const* scene = bench.addClip(shelf, timing(MainVideo, 0, c.duration), Clip::VideoClip, file(0),
            [&](Clip& clip) { clip.unlimitedDuration = c.still; });
        Clip const* next = bench.addClip(shelf, timing(MainVideo, c.duration, 1000), Clip::VideoClip, file(0));
        Timeline::Object working;
        working.clips[scene] = timing(MainVideo, 0, c.duration, c.sourcePosition);
        working.clips[next] = timing(MainVideo, c.duration, 1000);
        stage->adjustToBeats(&working, {{c.beat * 1000, 1.0}}, 2000);
        EXPECT_EQ(working.clips.at(scene).duration, c.newDuration) << c.what;
        EXPECT_EQ(working.clips.at(scene).sourcePosition, c.newSourcePosition) << c.what;
        EXPECT_EQ(working.clips.at(next).timestamp, c.newDuration) << c.what;
    }
}

TEST_F(FilmComposeTest, RepeatFillsTheLengthAndStopsOnATrackWithoutLength)
{
    makeStage();
    Timeline::Object const* shelf = bench.addTimeline();
    Clip const* master = bench.addClip(imported, timing(Music, 0, 4000), Clip::AudioClip, file(3));
    struct Case
    {
        char const* what;
        long long duration, length;
        std::vector<long long> starts;
    };
    Case const cases[] = {
        {"4 s to 10 s", 4000, 10000, {0, 4000, 8000}},
        {"already long enough", 4000, 4000, {0}},
        {"no length: a pass would add nothing", 0, 10000, {0}},
    };
    for (Case const& c : cases) {
        Timeline::Object working;
        Clip const* clip = bench.addClip(shelf, timing(Music, 0, c.duration), Clip::AudioClip, file(3));
        bench.editFilm([&](Film::Object& film) { film.clipBindings[clip] = master; });
        working.clips[clip] = timing(Music, 0, c.duration);
        stage->repeat(&working, Music, c.length);
        std::vector<long long> starts;
        for (auto const& [start, each] : working.trackTiming(Music)) {
            starts.push_back(start);
            if (each != clip) {
                EXPECT_EQ(bench.film()->clipBindings.at(each), master) << c.what;
            }
        }
        EXPECT_EQ(starts, c.starts) << c.what;
    }
}

TEST_F(FilmComposeTest, RepeatGoesInTimeOrderWhereverTheClipRecordsLie)
{
    makeStage();
    Timeline::Object const* shelf = bench.addTimeline();
    Clip const* master = bench.addClip(imported, timing(Music, 0, 4000), Clip::AudioClip, file(3));
    for (bool longFirst : {true, false}) {
        SCOPED_TRACE(longFirst ? "long clip made first" : "short clip made first");
        Clip const* made[2];
        made[0] = bench.addClip(shelf, timing(Music, 0, longFirst ? 3000 : 1000), Clip::AudioClip, file(3));
        made[1] = bench.addClip(shelf, timing(Music, 0, longFirst ? 1000 : 3000), Clip::AudioClip, file(3));
        Clip const* longClip = longFirst ? made[0] : made[1];
        Clip const* shortClip = longFirst ? made[1] : made[0];
        bench.editFilm([&](Film::Object& film) {
            film.clipBindings[longClip] = master;
            film.clipBindings[shortClip] = master;
        });
        Timeline::Object working;
        working.clips[longClip] = timing(Music, 0, 3000);
        working.clips[shortClip] = timing(Music, 3000, 1000);
        stage->repeat(&working, Music, 10000);
        std::vector<std::pair<long long, long long>> laid;
        for (auto const& [start, each] : working.trackTiming(Music))
            laid.emplace_back(start, working.clips.at(each).duration);
        std::vector<std::pair<long long, long long>> const expected {
            {0, 3000}, {3000, 1000}, {4000, 3000}, {7000, 1000}, {8000, 3000}};
        EXPECT_EQ(laid, expected);
    }
}

} // namespace
