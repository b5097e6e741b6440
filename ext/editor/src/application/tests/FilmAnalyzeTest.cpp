#include "FilmTestSupport.h"

#include "Media/File.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using namespace FilmTest;
using Segment = FilmAnalyze::Segment;

TEST(FilmAnalyzeTest, ScenesAreCutAtTheirTimesAndAShortLastSceneJoinsTheOneBefore)
{
    struct Case
    {
        std::set<long long> times;
        long long length;
        std::vector<Segment> segments;
    } const cases[] = {
        {{2500, 6000, 10000}, 10500, {{0, 2500}, {2500, 6000}, {6000, 10500}}},
        {{2500, 6000}, 10500, {{0, 2500}, {2500, 6000}, {6000, 10500}}},
        {{2500}, 3400, {{0, 3400}}},
        {{}, 900, {{0, 900}}},
        {{}, 4000, {{0, 4000}}},
        {{1000, 2000}, 2000, {{0, 1000}, {1000, 2000}}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(FilmAnalyze::cutScenes(c.times, c.length, FilmAnalyze::MIN_SCENE_MS), c.segments) << c.length;
}

class FilmAnalyzeStageTest : public ::testing::Test
{
protected:
    Timeline::Object const* imported() const { return pipeline.import.imported(); }
    Timeline::Object const* analyzed() const { return pipeline.analyze.analyzed(); }
    Film::Object const* film() const { return pipeline.controller.film(); }
    bool previewsShown() const
    {
        for (auto const& [clip, timing] : imported()->clips) {
            if (timing.track == TrackTypes::MainVideo && !clip->broken && !clip->preview)
                return false;
        }
        return true;
    }
    bool importReady() const { return allSettled(imported()) && previewsShown(); }
    Clip const* importClip(QString const& path) const
    {
        for (auto const& [clip, timing] : imported()->clips) {
            if (clip->file && clip->file->path && QString(*clip->file->path) == path)
                return clip;
        }
        return nullptr;
    }
    // The analysed clips of `master` with their timings, by start.
    std::vector<ClipTiming> slavesOf(Clip const* master) const
    {
        std::vector<ClipTiming> timings;
        for (auto const& [slave, bound] : film()->clipBindings) {
            auto const timed = analyzed()->clips.find(slave);
            if (bound == master && timed != analyzed()->clips.end())
                timings.push_back(timed->second);
        }
        std::sort(timings.begin(), timings.end(),
            [](ClipTiming const& a, ClipTiming const& b) { return a.timestamp < b.timestamp; });
        return timings;
    }
    static bool heard(QSignalSpy const& spy, int value)
    {
        for (auto const& arguments : spy) {
            if (arguments.at(0).toInt() == value)
                return true;
        }
        return false;
    }

    Runtime runtime;
    SceneScript scenes;
    BeatScript beats;
    Pipeline pipeline;
    Pages pages;
    TimelineClient client {pipeline.import.imported()};
};

TEST_F(FilmAnalyzeStageTest, NothingStartsBeforeEveryFileIsReadyThenAllStartAtOnce)
{
    int readyAtRequest = 0;
    int requests = 0;
    int inFirstBurst = -1;
    auto const onRequest = [&] {
        ++requests;
        bool const musicOpen = std::all_of(imported()->clips.begin(), imported()->clips.end(),
            [](auto const& entry) { return entry.first->type != Clip::AudioClip || entry.first->file->isOpened; });
        readyAtRequest += previewsShown() && musicOpen ? 1 : 0;
        if (inFirstBurst < 0) {
            inFirstBurst = 0;
            QTimer::singleShot(0, [&] { inFirstBurst = requests; });
        }
    };
    scenes.onRequest = [&](SceneScript::Request const&) { onRequest(); };
    beats.onRequest = [&](BeatScript::Request const&) { onRequest(); };

    pages.addVideo(imported(), plainVideo(2.0));
    pages.addVideo(imported(), still(Qt::cyan));
    pages.addAudio(imported(), clickTrack(3));
    ASSERT_TRUE(waitUntil([&] { return inFirstBurst > 0; }));
    settle();
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(inFirstBurst, 3);
    EXPECT_EQ(readyAtRequest, 3);
    EXPECT_EQ(scenes.requests.size(), 2u);
    EXPECT_EQ(beats.requests.size(), 1u);
    EXPECT_TRUE(pipeline.analyze.inProcess());
    EXPECT_TRUE(analyzed()->clips.empty());
}

TEST_F(FilmAnalyzeStageTest, ScenesBecomeSlavesThatFollowTheirImportClip)
{
    QSignalSpy progress(&pipeline.analyze, &FilmAnalyze::progressChanged);
    QString const video = plainVideo(10.5), picture = still(Qt::darkGreen), music = clickTrack(3);
    pages.addVideo(imported(), video);
    pages.addVideo(imported(), picture);
    pages.addAudio(imported(), music);
    ASSERT_TRUE(waitUntil([&] { return scenes.requests.size() == 2 && beats.requests.size() == 1; }));
    Clip const* videoClip = importClip(video);
    Clip const* pictureClip = importClip(picture);
    Clip const* musicClip = importClip(music);
    ASSERT_TRUE(videoClip && pictureClip && musicClip);
    ASSERT_EQ(videoClip->sourceDuration, 10500);

    // 10,000 ms is 4000 ms after 6000, so no cut; 9900 cuts a last scene of 600 ms that joins the one before.
    scenes.finish(video, {{2500, 50.0}, {6000, 50.0}, {9900, 80.0}});
    scenes.finish(picture, {});
    std::map<long long, double> const rhythm {{500000, 1.0}, {1000000, 0.5}, {2500000, 0.8}};
    beats.finish(music, rhythm);
    ASSERT_TRUE(waitUntil([&] { return !analyzed()->clips.empty() && heard(progress, 100); }));

    std::vector<ClipTiming> const parts = slavesOf(videoClip);
    ASSERT_EQ(parts.size(), 3u);
    std::vector<std::array<long long, 3>> const expected {{0, 2500, 0}, {2500, 3500, 2500}, {6000, 4500, 6000}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].timestamp, expected[i][0]) << i;
        EXPECT_EQ(parts[i].duration, expected[i][1]) << i;
        EXPECT_EQ(parts[i].sourcePosition, expected[i][2]) << i;
        EXPECT_EQ(parts[i].track, TrackTypes::MainVideo);
        EXPECT_EQ(parts[i].sourceDuration, 10500);
    }
    std::vector<ClipTiming> const still = slavesOf(pictureClip);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].timestamp, 10500);
    EXPECT_EQ(still[0].duration, 4000);
    std::vector<Clip const*> const sound = trackClips(analyzed(), TrackTypes::Music);
    ASSERT_EQ(sound.size(), 1u);
    ASSERT_NE(sound[0]->rhythm, nullptr);
    EXPECT_EQ(sound[0]->rhythm->beats, rhythm);
    EXPECT_EQ(analyzed()->clips.at(sound[0]).duration, 3000);
    EXPECT_EQ(pipeline.analyze.pendingDetections(), 0u);

    // The analysed timeline is the controller's root: 14.5 s of video suggest the shortest film, and music far
    // shorter than the video came with an untouched length.
    EXPECT_EQ(film()->expectedDuration, 5000);
    EXPECT_TRUE(film()->fitDurationToAudio);

    // Moving the picture first moves the video's scenes after it, in source order.
    client.propose([&](Timeline::Object& t) {
        t.clips.at(pictureClip).timestamp = 0;
        t.clips.at(videoClip).timestamp = 4000;
    });
    EXPECT_EQ(slavesOf(pictureClip).at(0).timestamp, 0);
    std::vector<long long> starts, positions;
    for (ClipTiming const& t : slavesOf(videoClip)) {
        starts.push_back(t.timestamp);
        positions.push_back(t.sourcePosition);
    }
    EXPECT_EQ(starts, (std::vector<long long> {4000, 6500, 10000}));
    EXPECT_EQ(positions, (std::vector<long long> {0, 2500, 6000}));

    // Removing it takes its scenes out of the analysed timeline and out of the bindings at once.
    client.remove(videoClip);
    EXPECT_TRUE(slavesOf(videoClip).empty());
    for (auto const& [slave, master] : film()->clipBindings)
        EXPECT_NE(master, videoClip);
    EXPECT_EQ(trackClips(analyzed(), TrackTypes::MainVideo).size(), 1u);
}

TEST_F(FilmAnalyzeStageTest, ProgressIsWeightedByFileLength)
{
    QSignalSpy progress(&pipeline.analyze, &FilmAnalyze::progressChanged);
    QString const video = plainVideo(60.0), music = clickTrack(30);
    pages.addVideo(imported(), video);
    pages.addAudio(imported(), music);
    ASSERT_TRUE(waitUntil([&] { return scenes.requests.size() == 1 && beats.requests.size() == 1; }));
    scenes.progress(video, 0.5);
    beats.finish(music, {{250000, 1.0}});
    ASSERT_TRUE(waitUntil([&] { return heard(progress, 66); }));
    EXPECT_FALSE(heard(progress, 100));
    EXPECT_TRUE(analyzed()->clips.empty());
    scenes.finish(video, {});
    ASSERT_TRUE(waitUntil([&] { return heard(progress, 100); }));
    EXPECT_EQ(analyzed()->clips.size(), 2u);
}

// A picture's file has no length: its running detection must not read as the end of the analysis, which the
// wizard takes 100 for (nor must detections whose files are not open yet).
TEST_F(FilmAnalyzeStageTest, ADetectionOfAFileWithoutLengthIsNotReportedAsTheEnd)
{
    QSignalSpy progress(&pipeline.analyze, &FilmAnalyze::progressChanged);
    QString const picture = still(Qt::cyan);
    pages.addVideo(imported(), picture);
    ASSERT_TRUE(waitUntil([&] { return scenes.requests.size() == 1; }));
    scenes.progress(picture, 0.5);
    ASSERT_TRUE(waitUntil([&] { return heard(progress, 50); }));
    EXPECT_FALSE(heard(progress, 100));
    scenes.finish(picture, {});
    ASSERT_TRUE(waitUntil([&] { return heard(progress, 100); }));
    EXPECT_EQ(analyzed()->clips.size(), 1u);
}

TEST_F(FilmAnalyzeStageTest, RemovingTheFileOfTheLastRunningDetectionStillEndsTheAnalysis)
{
    struct Case
    {
        bool withFinishedNeighbour;
    } const cases[] = {{false}, {true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.withFinishedNeighbour ? "beside a finished detection" : "the only detection");
        Pipeline local;
        TimelineClient editor(local.import.imported());
        Timeline::Object const* input = local.import.imported();
        QSignalSpy progress(&local.analyze, &FilmAnalyze::progressChanged);
        scenes.requests.clear();
        QString const running = plainVideo(4.0), finished = plainVideo(2.0);
        pages.addVideo(input, running);
        if (c.withFinishedNeighbour)
            pages.addVideo(input, finished);
        std::size_t const count = c.withFinishedNeighbour ? 2 : 1;
        ASSERT_TRUE(waitUntil([&] { return scenes.requests.size() == count; }));
        if (c.withFinishedNeighbour)
            scenes.finish(finished, {});
        scenes.progress(running, 0.3);
        ASSERT_TRUE(waitUntil([&] { return heard(progress, c.withFinishedNeighbour ? 53 : 30); }));

        Clip const* clip = nullptr;
        for (auto const& [candidate, timing] : input->clips) {
            if (QString(*candidate->file->path) == running)
                clip = candidate;
        }
        ASSERT_NE(clip, nullptr);
        editor.remove(clip);
        ASSERT_TRUE(waitUntil([&] { return heard(progress, 100); }, 5000));
        EXPECT_TRUE(scenes.find(running)->cancelled);
        EXPECT_EQ(local.analyze.pendingDetections(), 0u);
        EXPECT_FALSE(local.analyze.inProcess());
        EXPECT_EQ(trackClips(local.analyze.analyzed(), TrackTypes::MainVideo).size(), count - 1);
    }
}

TEST_F(FilmAnalyzeStageTest, AVideosOwnSoundIsNeitherAnalysedNorAnalysedInto)
{
    QString const video = plainVideo(2.0);
    pages.addVideo(imported(), video);
    ASSERT_TRUE(waitUntil([&] { return importReady() && !imported()->clips.empty(); }));
    Clip const* videoClip = importClip(video);
    ASSERT_NE(videoClip, nullptr);

    Types::String const soundPath(clickTrack(3));
    auto* soundFile = new Media::File();
    soundFile->path = &soundPath;
    auto* sound = new Clip();
    sound->type = Clip::AudioClip;
    sound->file = soundFile;
    client.propose([&](Timeline::Object& t) {
        ClipTiming timing = t.clips.at(videoClip);
        timing.track = TrackTypes::VideoAudio;
        t.clips[sound] = timing;
        Timeline::Link link;
        link.master = videoClip;
        t.links[sound] = link;
    });
    ASSERT_TRUE(waitUntil([&] { return soundFile->isOpened && scenes.requests.size() == 1; }));
    settle();
    EXPECT_TRUE(beats.requests.empty());
    scenes.finish(video, {});
    ASSERT_TRUE(waitUntil([&] { return !analyzed()->clips.empty(); }));
    EXPECT_TRUE(analyzed()->clipsAt(TrackTypes::VideoAudio).empty());
    EXPECT_EQ(analyzed()->clips.size(), 1u);
    // Taken away before its path.
    client.remove(videoClip);
}

TEST(FilmAnalyzeRealDetectionTest, TheTwoSceneClipSplitsAtItsCutAndTheClicksBecomeBeats)
{
    Runtime runtime;
    Detection detection;
    Pipeline pipeline;
    Pages pages;
    QSignalSpy progress(&pipeline.analyze, &FilmAnalyze::progressChanged);
    QString const video = twoSceneClip(), music = clickTrack(10);
    ASSERT_FALSE(video.isEmpty());
    pages.addVideo(pipeline.import.imported(), video);
    pages.addAudio(pipeline.import.imported(), music);
    Timeline::Object const* analyzed = pipeline.analyze.analyzed();
    ASSERT_TRUE(waitUntil(
        [&] { return !progress.isEmpty() && progress.last().at(0).toInt() == 100 && !analyzed->clips.empty(); },
        60000));

    std::vector<Clip const*> const scenes = trackClips(analyzed, TrackTypes::MainVideo);
    ASSERT_EQ(scenes.size(), 2u);
    ClipTiming const& second = analyzed->clips.at(scenes[1]);
    EXPECT_LE(std::llabs(second.sourcePosition - 3000), 80) << second.sourcePosition;
    EXPECT_EQ(second.timestamp, second.sourcePosition);
    EXPECT_EQ(analyzed->clips.at(scenes[0]).duration + second.duration, scenes[0]->sourceDuration);

    std::vector<Clip const*> const sound = trackClips(analyzed, TrackTypes::Music);
    ASSERT_EQ(sound.size(), 1u);
    ASSERT_NE(sound[0]->rhythm, nullptr);
    int matched = 0;
    for (int k = 0; k < 20; ++k) {
        long long const click = 250000 + 500000LL * k;
        auto const near = sound[0]->rhythm->beats.lower_bound(click - 70000);
        matched += near != sound[0]->rhythm->beats.end() && near->first <= click + 70000 ? 1 : 0;
    }
    EXPECT_GE(matched, 16);
    EXPECT_EQ(pipeline.controller.film()->expectedDuration, 5000);
}

} // namespace
