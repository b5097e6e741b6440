// The whole film maker on real media: import, real scene and beat detection, composition, the preview timeline,
// and its export through the export job with a shipped preset.
#include "FilmComposeTestSupport.h"
#include "FilmTestSupport.h"

#include "gui/FilmMaker/FilmCompose.h"
#include "gui/FilmMaker/FilmToTimeline.h"

#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "ExportJobFixture.h"
#include "Resource/Controller.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using FilmTest::waitUntil;
using Timeline::Clip;

class FilmEndToEnd : public ExportTest::ExportJob
{
protected:
    void TearDown() override { Vorlix::App::Application::SetSettingsManager(nullptr); }

    FilmTest::Runtime runtime;
    FilmTest::Detection detection;
    Resource::Controller resources;
    Composition::Controller compositions;
};

// Whether a time (ms) is one of the detected beats (µs), as the composer reads them.
bool onABeat(std::map<long long, double> const& beats, long long ms)
{
    for (auto const& entry : beats) {
        if (entry.first / 1000 == ms)
            return true;
    }
    return false;
}

TEST_F(FilmEndToEnd, AClipOrStillWhoseTurnComesAfterTheFilmIsLongEnoughIsLeftOutUntilTheLengthGrows)
{
    QStringList const shots {
        FilmTest::oneShotClip("red"), FilmTest::oneShotClip("green"), FilmTest::oneShotClip("blue")};
    QStringList const stills {FilmTest::still(Qt::red), FilmTest::still(Qt::green), FilmTest::still(Qt::blue),
        FilmTest::still(Qt::yellow), FilmTest::still(Qt::cyan)};
    for (QString const& path : shots + stills)
        ASSERT_FALSE(path.isEmpty());

    // Each shot is cut into scenes of 4040 and 1960 ms, each still is one scene of 4000 ms. The files take turns,
    // in the order they were added, until the film is long enough; the default length is 5 s here.
    struct Case
    {
        char const* what;
        QStringList const& files;
        long long length; // 0: the default
        std::set<int> represented;
    };
    Case const cases[] = {
        {"three shots, default length: the third has no turn", shots, 0, {0, 1}},
        {"three shots, as long as two turns gave", shots, 6000, {0, 1}},
        {"three shots, a millisecond more", shots, 6001, {0, 1, 2}},
        {"three shots, their whole length", shots, 18000, {0, 1, 2}},
        {"five stills, default length", stills, 0, {0, 1}},
        {"five stills, one turn more", stills, 8001, {0, 1, 2}},
        {"five stills, their whole length", stills, 20000, {0, 1, 2, 3, 4}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto pipeline = std::make_unique<FilmTest::Pipeline>();
        Film::Object const* film = pipeline->controller.film();
        auto compose = std::make_unique<FilmCompose>(pipeline->analyze.analyzed(), film);
        auto toTimeline = std::make_unique<FilmToTimeline>(compose->composed(), film);
        Timeline::Object const* composed = compose->composed();
        FilmComposeTest::ChangeCounter compositions(composed);
        FilmTest::Pages pages;
        for (QString const& path : c.files)
            pages.addVideo(pipeline->import.imported(), path);

        // The analysis gives all its scenes at once; the first film made of them follows.
        Timeline::Object const* analysed = pipeline->analyze.analyzed();
        ASSERT_TRUE(waitUntil(
            [&] {
                return pipeline->analyze.pendingDetections() == 0
                    && !FilmTest::trackClips(analysed, TrackTypes::MainVideo).empty()
                    && !FilmTest::trackClips(composed, TrackTypes::MainVideo).empty();
            },
            180000));
        EXPECT_EQ(film->expectedDuration, Film::Object::MIN_DURATION);
        if (c.length) {
            // As the preview page's length slider asks for it.
            FilmComposeTest::FilmClient slider(film);
            int const before = compositions.changes;
            slider.requestDuration(c.length);
            ASSERT_EQ(film->expectedDuration, c.length);
            ASSERT_TRUE(waitUntil([&] { return compositions.changes > before; }, 30000));
        }

        // What reaches the editor: the preview timeline, once it has followed the composition.
        auto const inputsOf = [&](Timeline::Object const* timeline) {
            std::set<int> inputs;
            for (Clip const* scene : FilmTest::trackClips(timeline, TrackTypes::MainVideo))
                inputs.insert(scene->file && scene->file->path ? int(c.files.indexOf(*scene->file->path)) : -1);
            return inputs;
        };
        Timeline::Object const* preview = toTimeline->preview();
        EXPECT_TRUE(waitUntil([&] { return inputsOf(preview) == inputsOf(composed); }, 30000));
        EXPECT_EQ(inputsOf(preview), c.represented);

        toTimeline.reset();
        compose.reset();
        pipeline.reset();
        FilmTest::settle();
    }
}

TEST_F(FilmEndToEnd, TwoScenesAndAClickTrackGiveAFilmCutOnTheBeatsThatExports)
{
    QString const video = FilmTest::twoSceneClip();
    QString const clicks = FilmTest::clickTrack(10);
    ASSERT_FALSE(video.isEmpty());
    ASSERT_FALSE(clicks.isEmpty());

    auto pipeline = std::make_unique<FilmTest::Pipeline>();
    Film::Object const* film = pipeline->controller.film();
    auto compose = std::make_unique<FilmCompose>(pipeline->analyze.analyzed(), film);
    auto toTimeline = std::make_unique<FilmToTimeline>(compose->composed(), film);
    QSignalSpy valid(toTimeline.get(), &FilmToTimeline::timelineValid);
    FilmTest::Pages pages;
    pages.addVideo(pipeline->import.imported(), video);
    pages.addAudio(pipeline->import.imported(), clicks);

    // The analysis splits the clip at its cut and finds the clicks.
    Timeline::Object const* analysed = pipeline->analyze.analyzed();
    ASSERT_TRUE(waitUntil(
        [&] {
            auto const music = FilmTest::trackClips(analysed, TrackTypes::Music);
            return pipeline->analyze.pendingDetections() == 0 && music.size() == 1 && music.front()->rhythm
                && FilmTest::trackClips(analysed, TrackTypes::MainVideo).size() >= 2;
        },
        180000));
    std::vector<Clip const*> const scenes = FilmTest::trackClips(analysed, TrackTypes::MainVideo);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NEAR(analysed->clips.at(scenes[1]).sourcePosition, 3000, 40);
    std::map<long long, double> const beats = FilmTest::trackClips(analysed, TrackTypes::Music).front()->rhythm->beats;
    EXPECT_GE(beats.size(), 15u);

    // Composed and written to the preview; both wait for the last change before them.
    Timeline::Object const* composed = compose->composed();
    Timeline::Object const* preview = toTimeline->preview();
    ASSERT_NE(preview, nullptr);
    auto const ready = [&] {
        return !FilmTest::trackClips(composed, TrackTypes::MainVideo).empty()
            && preview->clips.size() == composed->clips.size() && !valid.isEmpty() && valid.last().at(0).toBool();
    };
    ASSERT_TRUE(waitUntil(ready, 60000));
    QTest::qWait(300);
    ASSERT_TRUE(waitUntil(ready, 60000));

    // Without fit to music nothing is cut at the end: each scene end the composer moved lies on a detected beat.
    // The first scene, starting at its source's start, could only be shortened, onto a click before its end.
    int moved = 0;
    for (Clip const* scene : FilmTest::trackClips(composed, TrackTypes::MainVideo)) {
        Timeline::ClipTiming const& t = composed->clips.at(scene);
        Clip const* master = film->clipBindings.at(scene);
        ASSERT_TRUE(analysed->clips.count(master));
        Timeline::ClipTiming const& was = analysed->clips.at(master);
        if (t.duration != was.duration) {
            ++moved;
            EXPECT_TRUE(onABeat(beats, t.timestamp + t.duration)) << t.timestamp + t.duration;
        }
    }
    EXPECT_GE(moved, 1);
    std::vector<Clip const*> const filmScenes = FilmTest::trackClips(composed, TrackTypes::MainVideo);
    ASSERT_EQ(filmScenes.size(), 2u);
    long long const firstEnd = composed->clips.at(filmScenes[0]).duration;
    EXPECT_LT(firstEnd, analysed->clips.at(scenes[0]).duration);
    EXPECT_TRUE(onABeat(beats, firstEnd)) << firstEnd;

    long long const length = composed->trackDuration(composed->trackTiming(TrackTypes::MainVideo));
    ASSERT_GT(length, 0);
    ASSERT_TRUE(waitUntil(
        [&] {
            return preview->composition && preview->composition->range
                && preview->composition->range->to - preview->composition->range->from == length;
        },
        60000));

    Export::PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    QString const output = filePath("film.mp4");
    QStringList events;
    Vorlix::Proc::ProcessingError error;
    {
        Export::Transcoder job;
        QObject::connect(&job, &Export::Transcoder::failed, [&](Vorlix::Proc::ProcessingError e) {
            error = e;
            events << "failed";
        });
        QObject::connect(&job, &Export::Transcoder::stopped, [&] { events << "stopped"; });
        QString initError;
        ASSERT_TRUE(job.initialize({preview->composition, output, &provider}, initError)) << initError.toStdString();
        ASSERT_TRUE(waitUntil([&] { return events.contains("stopped"); }, 180000));
    }
    ASSERT_EQ(events, QStringList({"stopped"})) << error.what();

    QJsonObject const probed = ExportTest::probe(output);
    ASSERT_FALSE(probed.isEmpty());
    double const frame = double(preview->frameRateD) / double(preview->frameRateN);
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), length / 1000.0, frame);
    EXPECT_FALSE(ExportTest::streamOf(probed, "video").isEmpty());
    QJsonObject const audio = ExportTest::streamOf(probed, "audio");
    ASSERT_FALSE(audio.isEmpty());
    EXPECT_EQ(audio["codec_name"].toString(), "aac");

    toTimeline.reset();
    compose.reset();
    pipeline.reset();
    FilmTest::settle();
}

} // namespace
