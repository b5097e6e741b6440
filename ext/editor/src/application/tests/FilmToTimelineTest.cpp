#include "FilmComposeTestSupport.h"

#include "gui/FilmMaker/FilmToTimeline.h"

#include "Animation/Item.h"
#include "Media/File.h"
#include "PanAndZoom/PanAndZoom.h"
#include "StaticPreview/ImageObject.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace FilmComposeTest;

namespace {

// The clip of a track that starts at a time, and the clip linked to a master.
Clip const* clipAt(Timeline::Object const* timeline, TrackType track, long long timestamp)
{
    for (auto const& [clip, t] : timeline->clips) {
        if (t.track == track && t.timestamp == timestamp)
            return clip;
    }
    return nullptr;
}

Clip const* slaveOf(Timeline::Object const* timeline, Clip const* master)
{
    for (auto const& [slave, link] : timeline->links) {
        if (link.master == master && timeline->clips.count(slave))
            return slave;
    }
    return nullptr;
}

class FilmToTimelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PanAndZoom::setRandomSource([] { return 1; });
        withSound = rig.open(videoWithSound());
        silent = rig.open(silentVideo());
        picture = rig.open(still());
        song = rig.open(music());
        ASSERT_TRUE(withSound && silent && picture && song);
        ASSERT_FALSE(withSound->audioTracks.empty());
        ASSERT_TRUE(silent->audioTracks.empty());
        imported = bench.addTimeline();
        composed = bench.addTimeline();
    }
    void TearDown() override
    {
        stage.reset();
        MediaTest::settle();
        PanAndZoom::setRandomSource({});
    }

    void makeStage()
    {
        stage = std::make_unique<FilmToTimeline>(composed, bench.film());
        spy = std::make_unique<QSignalSpy>(stage.get(), &FilmToTimeline::timelineValid);
        ASSERT_NE(stage->preview(), nullptr);
    }
    // Lets the deferred rebuilds run; the number of rebuilds so far.
    int settled()
    {
        MediaTest::settle();
        QTest::qWait(30);
        MediaTest::settle();
        return spy->count();
    }

    // An imported clip and the composed clip made from it, bound as the composer binds them.
    Clip const* composedFrom(Media::File const* file, Clip::ClipType type, ClipTiming const& at,
        std::function<void(Clip&)> const& setup = {})
    {
        ClipTiming source = at;
        source.timestamp = 100000 + 10000 * long(importedCount++);
        Clip const* master = bench.addClip(imported, source, type, file, setup);
        Clip const* clip = bench.addClip(composed, at, type, file, setup);
        bench.editFilm([&](Film::Object& film) { film.clipBindings[clip] = master; });
        return clip;
    }

    StageRig rig;
    FilmBench bench;
    Media::File const* withSound = nullptr;
    Media::File const* silent = nullptr;
    Media::File const* picture = nullptr;
    Media::File const* song = nullptr;
    Timeline::Object const* imported = nullptr;
    Timeline::Object const* composed = nullptr;
    int importedCount = 0;
    std::unique_ptr<FilmToTimeline> stage;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(FilmToTimelineTest, ThePreviewHoldsTheUsersMaterialWithClipSoundStillZoomsAndMusic)
{
    StaticPreview::ImageObject thumbnail;
    Animation::VolumeEnvelope loudness;
    // Two stages between the material and the film: the bindings are followed to the imported clip.
    Timeline::Object const* analysed = bench.addTimeline();
    Clip const* importedVideo = bench.addClip(imported, timing(MainVideo, 0, 2000), Clip::VideoClip, withSound);
    Clip const* scene = bench.addClip(analysed, timing(MainVideo, 0, 2000), Clip::VideoClip, withSound);
    Clip const* video
        = bench.addClip(composed, timing(MainVideo, 0, 1500, 200, 2000), Clip::VideoClip, withSound, [&](Clip& clip) {
              clip.preview = &thumbnail;
              clip.volumeEnvelope = &loudness;
          });
    bench.bind(imported, analysed, {{scene, importedVideo}});
    bench.bind(analysed, composed, {{video, scene}});

    Clip const* quiet = composedFrom(silent, Clip::VideoClip, timing(MainVideo, 1500, 1000));
    Clip const* photo = composedFrom(picture, Clip::VideoClip, timing(MainVideo, 2500, 1000, 0, 4000), [](Clip& clip) {
        clip.unlimitedDuration = true;
        clip.sourceDuration = 3000;
    });
    BeatDetection::Object const* beats = bench.rhythm({{500, 1.0}, {1000, 2.0}});
    Clip const* tune = composedFrom(song, Clip::AudioClip, timing(Music, 0, 3500), [&](Clip& clip) {
        clip.rhythm = beats;
        clip.volume = 80;
    });

    // Neither a clip without a master nor one whose master is not the user's material reaches the preview.
    bench.addClip(composed, timing(MainVideo, 3500, 500), Clip::VideoClip, withSound);
    Timeline::Object const* elsewhere = bench.addTimeline();
    Clip const* stranger = bench.addClip(elsewhere, timing(MainVideo, 0, 500), Clip::VideoClip, withSound);
    Clip const* adopted = bench.addClip(composed, timing(MainVideo, 4000, 500), Clip::VideoClip, withSound);
    bench.editFilm([&](Film::Object& film) { film.clipBindings[adopted] = stranger; });

    makeStage();
    ASSERT_EQ(settled(), 1);
    EXPECT_TRUE(spy->at(0).at(0).toBool());
    Timeline::Object const* preview = stage->preview();
    ASSERT_EQ(preview->clips.size(), 5u);

    Clip const* v = clipAt(preview, MainVideo, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v, video);
    ASSERT_NE(v->file, nullptr);
    EXPECT_NE(v->file, withSound);
    EXPECT_EQ(*v->file->path, *withSound->path);
    // The thumbnail and the clip's records stay the film's: the preview's owner deletes what its clips hold.
    EXPECT_NE(v->preview, &thumbnail);
    EXPECT_NE(v->preview, nullptr);
    EXPECT_NE(v->volumeEnvelope, &loudness);
    EXPECT_NE(v->volumeEnvelope, nullptr);

    Clip const* sound = slaveOf(preview, v);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->type, Clip::AudioClip);
    EXPECT_EQ(sound->file, v->file);
    EXPECT_EQ(preview->links.at(sound).offset, 0);
    ClipTiming expected = composed->clips.at(video);
    expected.track = VideoAudio;
    EXPECT_TRUE(Timeline::sameTiming(preview->clips.at(sound), expected));
    EXPECT_TRUE(Timeline::sameTiming(preview->clips.at(v), composed->clips.at(video)));

    Clip const* q = clipAt(preview, MainVideo, 1500);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(slaveOf(preview, q), nullptr);
    EXPECT_EQ(q->cropEnvelope, nullptr);
    EXPECT_NE(q, quiet);

    // A still zooms over its time on the timeline against its own length, counted in single precision.
    Clip const* p = clipAt(preview, MainVideo, 2500);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, photo);
    EXPECT_EQ(slaveOf(preview, p), nullptr);
    ASSERT_NE(p->cropEnvelope, nullptr);
    ASSERT_EQ(p->cropEnvelope->keyValues.size(), 2u);
    EXPECT_EQ(p->cropEnvelope->keyValues[0].step, 0.0);
    EXPECT_EQ(p->cropEnvelope->keyValues[1].step, double(1000.0f / 3000.0f));

    Clip const* m = clipAt(preview, Music, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, tune);
    EXPECT_EQ(m->rhythm, nullptr);
    EXPECT_EQ(m->volume, 100);
    EXPECT_EQ(*m->file->path, *song->path);
}

TEST_F(FilmToTimelineTest, ABurstOfChangesGivesOneRebuildAndAnEmptyFilmIsInvalid)
{
    bench.bind(imported, composed);
    makeStage();
    ASSERT_EQ(settled(), 1);
    EXPECT_FALSE(spy->at(0).at(0).toBool());
    EXPECT_TRUE(stage->preview()->clips.empty());

    Clip const* first = composedFrom(withSound, Clip::VideoClip, timing(MainVideo, 0, 1000));
    composedFrom(silent, Clip::VideoClip, timing(MainVideo, 1000, 1000));
    composedFrom(song, Clip::AudioClip, timing(Music, 0, 2000));
    ASSERT_EQ(settled(), 2);
    EXPECT_TRUE(spy->at(1).at(0).toBool());
    EXPECT_EQ(stage->preview()->clips.size(), 4u);

    // A change of one composed clip alone rebuilds too, and a new rebuild replaces the clips.
    Clip const* before = clipAt(stage->preview(), MainVideo, 0);
    {
        Clip edited(*first);
        edited.volume = 50;
        bench.ClipView::doChange(first, &edited);
    }
    ASSERT_EQ(settled(), 3);
    Clip const* after = clipAt(stage->preview(), MainVideo, 0);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->volume, 50);
    EXPECT_EQ(stage->preview()->clips.size(), 4u);
}

TEST_F(FilmToTimelineTest, TheAudioBalanceSetsMusicAndClipSoundWithoutARebuild)
{
    bench.bind(imported, composed);
    composedFrom(withSound, Clip::VideoClip, timing(MainVideo, 0, 1500));
    composedFrom(song, Clip::AudioClip, timing(Music, 0, 1500));
    makeStage();
    ASSERT_EQ(settled(), 1);
    Timeline::Object const* preview = stage->preview();
    Clip const* video = clipAt(preview, MainVideo, 0);
    Clip const* sound = slaveOf(preview, video);
    Clip const* tune = clipAt(preview, Music, 0);
    ASSERT_TRUE(video && sound && tune);

    struct Case
    {
        int balance, music, clipSound;
    };
    Case const cases[] = {{-100, 0, 100}, {-30, 70, 100}, {0, 100, 100}, {40, 100, 60}, {150, 100, 0}, {-250, 0, 100}};
    for (Case const& c : cases) {
        bench.editFilm([&](Film::Object& film) { film.audioBalance = c.balance; });
        EXPECT_EQ(tune->volume, c.music) << c.balance;
        EXPECT_EQ(sound->volume, c.clipSound) << c.balance;
        EXPECT_EQ(video->volume, 100) << c.balance;
        EXPECT_EQ(settled(), 1) << c.balance;
        EXPECT_EQ(preview->clips.size(), 3u);
        EXPECT_EQ(clipAt(preview, Music, 0), tune);
    }

    // A rebuild gives what the balance gave.
    bench.editTimeline(composed, [](Timeline::Object&) {});
    ASSERT_EQ(settled(), 2);
    Clip const* rebuiltTune = clipAt(preview, Music, 0);
    ASSERT_NE(rebuiltTune, nullptr);
    EXPECT_NE(rebuiltTune, tune);
    EXPECT_EQ(rebuiltTune->volume, 0);
    Clip const* rebuiltSound = slaveOf(preview, clipAt(preview, MainVideo, 0));
    ASSERT_NE(rebuiltSound, nullptr);
    EXPECT_EQ(rebuiltSound->volume, 100);
}

} // namespace
