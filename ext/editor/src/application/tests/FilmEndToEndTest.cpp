// The whole film maker on real media: import, real scene and beat detection, composition, the preview timeline,
// and its export through the export job with a shipped preset.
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
