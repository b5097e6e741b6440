#include "SlideshowBuildTestSupport.h"

#include "PanAndZoom/PanAndZoom.h"

#include "Animation/Item.h"
#include "Effect/Transpose.h"
#include "Media/File.h"
#include "Selection/Set.h"
#include "Transition/Object.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace SlideshowBuildTest;
using TrackTypes::MainVideo;
using TrackTypes::Music;
using Lengths = std::vector<long long>;
using Boxes = std::vector<std::pair<QString, QString>>;

QString const kNoBeatsTitle = QStringLiteral("No beats detected");
QString const kNoBeatsText = QStringLiteral(
    "Sorry but we can not determine beats in your audios. Slideshow will be build without adjustment.");

// Running totals from 0 of the lengths but the last: where back-to-back clips start.
Lengths startsOf(Lengths const& lengths)
{
    Lengths result;
    long long position = 0;
    for (long long length : lengths) {
        result.push_back(position);
        position += length;
    }
    return result;
}

QString pathOf(Media::File const* file)
{
    return file && file->path ? QString(*file->path) : QString();
}

QString nameOf(Clip const* clip)
{
    return clip->name ? QString(*clip->name) : QString();
}

// A sound-free film: it opens, but has no audio to find beats in.
QString silentFilm()
{
    Klipwerk::Test::VideoSpec spec;
    spec.withAudio = false;
    spec.durationSec = 3.0;
    return Klipwerk::Test::TestMedia::video(spec);
}

class SlideshowBuildTest : public BuilderFixture
{
protected:
    void build(SlideshowBuilder& builder)
    {
        done = std::make_unique<QSignalSpy>(&builder, &SlideshowBuilder::done);
        cancelled = std::make_unique<QSignalSpy>(&builder, &SlideshowBuilder::canceled);
        builder.build(show);
    }

    void setRange(Slideshow::Audio const* audio, long long from, long long to)
    {
        wizard.change(audio, [&](Slideshow::Audio& edited) {
            edited.startPosition = from;
            edited.endPosition = to;
        });
    }

    std::unique_ptr<QSignalSpy> done;
    std::unique_ptr<QSignalSpy> cancelled;
};

TEST_F(SlideshowBuildTest, PlainSlidesLastTheDefaultLengthAndTheTransitionOfTheirStyle)
{
    slides(3);
    struct Case
    {
        Transition::TransitionsPack pack;
        Lengths lengths;
        long long half;
        std::set<std::string> tags; // the transitions drawn from; empty: none
    };
    std::set<std::string> all;
    for (Transition::Object const* item : catalogue.container->items)
        all.insert(item->tag);
    ASSERT_FALSE(all.empty());
    Case const cases[] = {
        {Transition::NoTransitions, {4000, 4000, 4000}, 0, {}},
        {Transition::Crossfades, {5000, 6000, 6000}, 2000, {"Crossfade"}},
        {Transition::RandomTransitions, {5000, 6000, 6000}, 2000, all},
        // None of the pack's transitions is in the catalogue.
        {Transition::GeometricTransitions, {4000, 4000, 4000}, 0, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.pack));
        configure([&](Slideshow::Object& s) {
            s.transitionPack = c.pack;
            s.adjustSlidesToBeats = false;
        });
        client.propose(timeline, [](Timeline::Object& t) { t.clips.clear(); });
        ASSERT_TRUE(timeline->clips.empty());
        SlideshowBuilder builder(timeline, nullptr);
        build(builder);
        EXPECT_EQ(builder.state(), SlideshowBuilder::Done);
        EXPECT_EQ(done->count(), 1);
        std::vector<Placed> const written = track(MainVideo);
        EXPECT_EQ(durations(written), c.lengths);
        EXPECT_EQ(starts(written), startsOf(c.lengths));
        std::set<Transition::Object const*> distinct;
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(nameOf(written[i].clip), SlideshowTest::Wizard::nameOf(show->slides[i]));
            EXPECT_EQ(written[i].timing.transitionHalf, c.half);
            Transition::Object const* transition = written[i].clip->transition;
            EXPECT_EQ(transition != nullptr, !c.tags.empty());
            if (transition) {
                EXPECT_TRUE(c.tags.count(transition->tag)) << transition->tag;
                distinct.insert(transition);
            }
        }
        // Every slide owns its transition.
        EXPECT_EQ(distinct.size(), c.tags.empty() ? 0u : written.size());
        EXPECT_EQ(builder.totalDuration(), c.lengths[0] + c.lengths[1] + c.lengths[2]);
    }
}

TEST_F(SlideshowBuildTest, OneSeedDrawsTheSameTransitions)
{
    slides(5);
    configure([](Slideshow::Object& s) {
        s.transitionPack = Transition::RandomTransitions;
        s.adjustSlidesToBeats = false;
    });
    SlideshowBuilder::setTransitionSeedSource([] { return 12345ULL; });
    std::vector<std::vector<std::string>> drawn;
    for (int run = 0; run < 2; ++run) {
        client.propose(timeline, [](Timeline::Object& t) { t.clips.clear(); });
        SlideshowBuilder builder(timeline, nullptr);
        build(builder);
        drawn.emplace_back();
        for (Placed const& p : track(MainVideo)) {
            ASSERT_TRUE(p.clip->transition);
            drawn.back().push_back(p.clip->transition->tag);
        }
    }
    EXPECT_EQ(drawn[0].size(), 5u);
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(SlideshowBuildTest, PictureClipsCarryTheSlidesFileRotationAndZoom)
{
    slides(2);
    wizard.change(show->slides[1], [](Slideshow::Slide& s) { s.angle = 90; });
    configure([](Slideshow::Object& s) { s.adjustSlidesToBeats = false; });
    for (bool zoom : {true, false}) {
        SCOPED_TRACE(zoom);
        client.propose(timeline, [](Timeline::Object& t) { t.clips.clear(); });
        SlideshowBuilder builder(timeline, nullptr);
        builder.setAutoPanAndZoom(zoom);
        build(builder);
        std::vector<Placed> const written = track(MainVideo);
        ASSERT_EQ(written.size(), 2u);
        for (std::size_t i = 0; i < written.size(); ++i) {
            Clip const* clip = written[i].clip;
            EXPECT_EQ(clip->type, Clip::VideoClip);
            EXPECT_EQ(pathOf(clip->file), pathOf(show->slides[i]->file));
            EXPECT_NE(clip->file, show->slides[i]->file);
            EXPECT_TRUE(clip->unlimitedDuration);
            EXPECT_TRUE(clip->enabled);
            EXPECT_EQ(clip->volume, 100);
            EXPECT_EQ(clip->sourceDuration, 4000);
            EXPECT_EQ(written[i].timing.sourcePosition, 0);
            EXPECT_EQ(clip->cropEnvelope != nullptr, zoom);
            if (clip->cropEnvelope) {
                EXPECT_EQ(clip->cropEnvelope->keyValues.size(), 2u);
            }
        }
        EXPECT_TRUE(written[0].clip->effects.empty());
        ASSERT_EQ(written[1].clip->effects.size(), 1u);
        auto const* transpose = dynamic_cast<Effect::Transpose const*>(written[1].clip->effects.front());
        ASSERT_TRUE(transpose);
        EXPECT_EQ(transpose->angle, 90);
        EXPECT_EQ(transpose->tag, "effect_transpose");
        EXPECT_EQ(transpose->uniqueId, 35u);
    }
}

TEST_F(SlideshowBuildTest, TheDrawsOfAPictureChooseItsZoomAndNudge)
{
    slides(1);
    configure([](Slideshow::Object& s) { s.adjustSlidesToBeats = false; });
    std::vector<int> draws {4, 5, 6};
    std::size_t next = 0;
    PanAndZoom::setRandomSource([&] { return draws.at(next++); });
    SlideshowBuilder builder(timeline, nullptr);
    build(builder);
    PanAndZoom::setRandomSource({});
    EXPECT_EQ(next, 3u);
    std::vector<Placed> const written = track(MainVideo);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_TRUE(written[0].clip->cropEnvelope);
    auto const& keys = written[0].clip->cropEnvelope->keyValues;
    ASSERT_EQ(keys.size(), 2u);
    // 4 & 3 == 0: the picture zooms in; 5 mod 3 == 2: right; 6 mod 3 == 0: up.
    EXPECT_EQ(keys[0].value.matrix.m11, 1.0);
    EXPECT_EQ(keys[1].value.matrix.m11, 1.100000023841858);
    EXPECT_EQ(keys[1].value.matrix.m31, 0.04500001668930054);
    EXPECT_EQ(keys[1].value.matrix.m32, -0.04500001668930054);
}

TEST_F(SlideshowBuildTest, PlainMusicRepeatsUntilTheSlidesEndAndStopsWithThem)
{
    struct Case
    {
        double seconds; // 0: no music
        Lengths lengths;
    };
    for (Case const& c : {Case {5.0, {5000, 5000, 2000}}, Case {6.0, {6000, 6000}}, Case {0.0, {}}}) {
        SCOPED_TRACE(c.seconds);
        wizard.remove(show);
        show = wizard.create();
        std::vector<QString> music;
        if (c.seconds > 0)
            music.push_back(SlideshowTest::music(c.seconds));
        slides(3, music);
        configure([](Slideshow::Object& s) { s.adjustSlidesToBeats = false; });
        if (!show->audios.empty()) {
            ASSERT_EQ(show->audios[0]->endPosition, std::llround(c.seconds * 1000));
        }
        client.propose(timeline, [](Timeline::Object& t) { t.clips.clear(); });
        ModalDriver boxes({});
        SlideshowBuilder builder(timeline, nullptr);
        build(builder);
        EXPECT_EQ(builder.totalDuration(), 12000);
        std::vector<Placed> const written = track(Music);
        EXPECT_EQ(durations(written), c.lengths);
        EXPECT_EQ(starts(written), startsOf(c.lengths));
        for (Placed const& p : written) {
            EXPECT_EQ(p.clip->type, Clip::AudioClip);
            EXPECT_EQ(nameOf(p.clip), QString(*show->audios[0]->name));
            EXPECT_EQ(pathOf(p.clip->file), pathOf(show->audios[0]->file));
            EXPECT_EQ(p.clip->volume, 100);
            EXPECT_EQ(p.timing.sourcePosition, 0);
            EXPECT_FALSE(p.clip->rhythm);
        }
        EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join(", ").toStdString();
    }
}

TEST_F(SlideshowBuildTest, AfterABuildNothingIsSelectedOlderClipsStayAndOneNotificationNamesTheSlideshow)
{
    slides(2);
    configure([](Slideshow::Object& s) { s.adjustSlidesToBeats = false; });
    Clip* older = TimelineTest::newClip(Clip::OverlayClip, 3000);
    client.place(timeline, {{older, TimelineTest::timing(TrackTypes::OverlayVideo, 0, 3000)}});
    client.select(timeline, {older});
    ASSERT_EQ(timeline->selection->items.size(), 1u);
    SlideshowBuilder builder(timeline, nullptr);
    build(builder);
    EXPECT_TRUE(timeline->clips.count(older));
    EXPECT_EQ(track(MainVideo).size(), 2u);
    ASSERT_TRUE(timeline->selection);
    EXPECT_TRUE(timeline->selection->items.empty());
    EXPECT_EQ(doneNews.slideshows, std::vector<Slideshow::Object const*> {show});
}

TEST_F(SlideshowBuildTest, BeatModeCutsEverySlideBetweenTwoBeatsFromZero)
{
    struct Case
    {
        long long minimum;
        std::map<long long, double> beats; // µs
        Lengths cuts;
        long long interval;
    };
    std::map<long long, double> dense;
    for (long long ms = 20; ms < 9000; ms += 40)
        dense[ms * 1000] = 1.0;
    Case const cases[] = {
        // Two passes of the music: the second's beats lie 10 s later.
        {2000, {{1000000, 1.0}, {3500000, 1.0}, {6000000, 1.0}, {8500000, 1.0}}, {0, 3500, 6000, 8500, 11000, 13500},
            2000},
        // Below 30 ms the filter keeps its interval; the spacing is still the slideshow's.
        {20, dense, {0, 20, 60, 100, 140, 180}, 30},
    };
    ScriptedBeats scripted;
    slides(5, {SlideshowTest::music(10.0)});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.minimum);
        scripted.beats = c.beats;
        configure([&](Slideshow::Object& s) {
            s.slideMinDuration = c.minimum;
            s.adjustSlidesToBeats = true;
        });
        client.propose(timeline, [](Timeline::Object& t) { t.clips.clear(); });
        SlideshowBuilder builder(timeline, nullptr);
        QSignalSpy progress(&builder, &SlideshowBuilder::progress);
        build(builder);
        EXPECT_EQ(builder.state(), SlideshowBuilder::Done);
        // The helper's reports come out once, as the mean of all helpers.
        ASSERT_TRUE(waitUntil([&] { return progress.count() > 0; }));
        SlideshowTest::pause(150);
        ASSERT_EQ(progress.count(), 1);
        EXPECT_EQ(progress[0], (QList<QVariant> {0, 100, 100}));
        Lengths expected;
        for (std::size_t i = 1; i < c.cuts.size(); ++i)
            expected.push_back(c.cuts[i] - c.cuts[i - 1]);
        std::vector<Placed> const written = track(MainVideo);
        EXPECT_EQ(durations(written), expected);
        EXPECT_EQ(starts(written), Lengths(c.cuts.begin(), c.cuts.end() - 1));
        for (std::size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(nameOf(written[i].clip), SlideshowTest::Wizard::nameOf(show->slides[i]));
        std::vector<Placed> const music = track(Music);
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music.back().timing.timestamp + music.back().timing.duration, c.cuts.back());
        for (Placed const& p : music) {
            ASSERT_TRUE(p.clip->rhythm);
            EXPECT_EQ(p.clip->rhythm->interval, c.interval);
            EXPECT_EQ(p.clip->rhythm->beats, c.beats);
        }
    }
    EXPECT_EQ(scripted.count("detect"), 2);
}

TEST_F(SlideshowBuildTest, BuildsWithoutCutPointsRangesOrSoundToDetectEndAtTheDefaultLength)
{
    enum Setup { BeatsOutsideTheRange, EmptyRangesPlain, EmptyRangesBeats, NoSoundStream };
    struct Case
    {
        Setup setup;
        char const* name;
        bool music; // a music clip is written
        int warnings;
    };
    Case const cases[] = {
        {BeatsOutsideTheRange, "beats outside the range", true, 0},
        {EmptyRangesPlain, "empty ranges, plain", false, 0},
        {EmptyRangesBeats, "empty ranges, beats", false, 0},
        {NoSoundStream, "no sound stream", true, 1},
    };
    ScriptedBeats scripted;
    // Late enough after 0 that the filter fills nothing in before it, and after the range used.
    scripted.beats = {{3500000, 1.0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        wizard.remove(show);
        show = wizard.create();
        slides(3, {c.setup == NoSoundStream ? silentFilm() : SlideshowTest::music(10.0)});
        Slideshow::Audio const* audio = show->audios[0];
        if (c.setup == BeatsOutsideTheRange)
            setRange(audio, 0, 3000);
        if (c.setup == EmptyRangesPlain || c.setup == EmptyRangesBeats)
            setRange(audio, 1000, 1000);
        configure([&](Slideshow::Object& s) { s.adjustSlidesToBeats = c.setup != EmptyRangesPlain; });
        client.propose(timeline, [](Timeline::Object& t) { t.clips.clear(); });
        Boxes shown;
        ModalDriver boxes(
            c.warnings ? std::deque<ModalDriver::Step> {recordBox(shown)} : std::deque<ModalDriver::Step> {});
        SlideshowBuilder builder(timeline, nullptr);
        QSignalSpy ready(&builder, &SlideshowBuilder::beatsReady);
        // Should the build wait for ever, this ends it as a failure.
        QTimer::singleShot(20000, &builder, &SlideshowBuilder::abort);
        build(builder);
        EXPECT_EQ(builder.state(), SlideshowBuilder::Done);
        EXPECT_EQ(durations(track(MainVideo)), (Lengths {4000, 4000, 4000}));
        EXPECT_EQ(starts(track(MainVideo)), (Lengths {0, 4000, 8000}));
        EXPECT_EQ(!track(Music).empty(), c.music);
        if (c.music) {
            Placed const last = track(Music).back();
            EXPECT_EQ(last.timing.timestamp + last.timing.duration, 12000);
        }
        EXPECT_EQ(int(shown.size()), c.warnings);
        if (c.setup == NoSoundStream) {
            EXPECT_EQ(ready.count(), 1);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].first, kNoBeatsTitle);
        }
        EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join(", ").toStdString();
    }
}

TEST_F(SlideshowBuildTest, BrokenOrMissingMusicBuildsPlainWithoutMusicAndWarnsOnlyAboutMusic)
{
    struct Case
    {
        bool brokenMusic;
        int warnings;
    };
    ScriptedBeats scripted;
    scripted.beats = {{1000000, 1.0}};
    for (Case const& c : {Case {true, 1}, Case {false, 0}}) {
        SCOPED_TRACE(c.brokenMusic);
        wizard.remove(show);
        show = wizard.create();
        slides(2, c.brokenMusic ? std::vector<QString> {SlideshowTest::corruptFile()} : std::vector<QString> {});
        if (c.brokenMusic) {
            ASSERT_TRUE(show->audios[0]->isBroken);
        }
        configure([](Slideshow::Object& s) { s.adjustSlidesToBeats = true; });
        client.propose(timeline, [](Timeline::Object& t) { t.clips.clear(); });
        Boxes shown;
        ModalDriver boxes(
            c.warnings ? std::deque<ModalDriver::Step> {recordBox(shown)} : std::deque<ModalDriver::Step> {});
        SlideshowBuilder builder(timeline, nullptr);
        build(builder);
        EXPECT_EQ(builder.state(), SlideshowBuilder::Done);
        EXPECT_EQ(durations(track(MainVideo)), (Lengths {4000, 4000}));
        EXPECT_TRUE(track(Music).empty());
        EXPECT_EQ(scripted.count("detect"), 0);
        ASSERT_EQ(int(shown.size()), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(shown[0].first, kNoBeatsTitle);
            EXPECT_EQ(shown[0].second, kNoBeatsText);
        }
        EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join(", ").toStdString();
    }
}

TEST_F(SlideshowBuildTest, AbortWhileFilesOpenWritesNothing)
{
    QueueBlocker parsers(Task::Object::Blocking, 16);
    ASSERT_TRUE(parsers.block());
    for (int i = 0; i < 2; ++i)
        wizard.addSlide(show, SlideshowTest::numberedStill(10 + i));
    ASSERT_TRUE(waitUntil([&] { return show->slides.size() == 2; }));
    ASSERT_TRUE(show->slides[0]->file->isOpening);
    SlideshowBuilder builder(timeline, nullptr);
    QTimer::singleShot(100, &builder, &SlideshowBuilder::abort);
    build(builder);
    EXPECT_EQ(builder.state(), SlideshowBuilder::Aborted);
    EXPECT_EQ(cancelled->count(), 1);
    EXPECT_EQ(done->count(), 0);
    EXPECT_TRUE(timeline->clips.empty());
    EXPECT_TRUE(doneNews.slideshows.empty());
    parsers.release();
    EXPECT_TRUE(waitUntil([&] { return settled(show); }));
}

TEST_F(SlideshowBuildTest, PauseResumeAndAbortReachTheBeatDetectionAndAbortWritesNothing)
{
    ScriptedBeats scripted;
    scripted.hold = true;
    slides(2, {SlideshowTest::music(3.0), SlideshowTest::music(4.0)});
    SlideshowBuilder builder(timeline, nullptr);
    std::vector<SlideshowBuilder::State> states;
    QTimer::singleShot(50, &builder, [&] {
        builder.pause();
        states.push_back(builder.state());
    });
    QTimer::singleShot(100, &builder, [&] {
        builder.resume();
        states.push_back(builder.state());
    });
    QTimer::singleShot(150, &builder, &SlideshowBuilder::abort);
    build(builder);
    EXPECT_EQ(states, (std::vector<SlideshowBuilder::State> {SlideshowBuilder::Paused, SlideshowBuilder::Running}));
    EXPECT_EQ(builder.state(), SlideshowBuilder::Aborted);
    EXPECT_EQ(scripted.requests,
        (std::vector<std::string> {"detect", "detect", "pause", "pause", "resume", "resume", "cancel", "cancel"}));
    EXPECT_EQ(cancelled->count(), 1);
    EXPECT_EQ(done->count(), 0);
    EXPECT_TRUE(timeline->clips.empty());
    EXPECT_TRUE(doneNews.slideshows.empty());
}

} // namespace
