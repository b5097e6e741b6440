// The general properties panel and its property editors on the editor engine and the timeline
// controller: which selections each variant takes, what one apply writes and what a load leaves alone.

#include "../../logic/tests/TimelineControllerTestSupport.h"

#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"
#include "SnapshotTestSupport.h"

#include "Tools/AbstractPropertyEditor.h"
#include "Tools/GeneralSettingsEditor.h"
#include "Tools/OpacityEditor.h"
#include "Tools/SpeedEditor.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "Effect/Opacity.h"
#include "MediaSource/SourceController.h"
#include "Message/Types.h"
#include "PubSub/Subscriber.h"
#include "Resource/Controller.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/EditRequest.h"
#include "Timeline/Object.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include "VDoubleSlider.h"
#include "VDoubleSpinBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace TrackTypes;
using Timeline::Clip;
using Timeline::ClipTiming;
using ClipSet = std::set<Clip const*>;

bool waitFor(std::function<bool()> const& condition, int ms = 3000)
{
    QDeadlineTimer const deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Runs the event loop past the engine's apply timer.
void runFor(int ms)
{
    QDeadlineTimer const deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

ClipTiming timing(TrackType track, long long timestamp, long long duration, long long sourceDuration = 10000,
    long long sourcePosition = 0)
{
    return TimelineTest::timing(track, timestamp, duration, sourceDuration, sourcePosition);
}

// Counts the change requests that reach the owners of timelines and clips, in either form a timeline change takes.
class Requests : public PubSub::Subscriber<Message::Types::Change<Clip>, Message::Types::Change<Timeline::Object>,
                     Timeline::EditRequest>
{
public:
    Requests()
        : PubSub::Agent("GeneralSettingsTest::Requests")
    {
        subscribeAll(typeid(Clip).name());
        subscribeAll(typeid(Timeline::Object).name());
    }
    ~Requests() override
    {
        unsubscribeAll(typeid(Clip).name());
        unsubscribeAll(typeid(Timeline::Object).name());
    }
    void notify(Message::Types::Change<Clip> const&) override { ++clips; }
    void notify(Message::Types::Change<Timeline::Object> const&) override { ++timelines; }
    void notify(Timeline::EditRequest const&) override { ++timelines; }
    int total() const { return clips + timelines; }
    void clear() { clips = timelines = 0; }

    int clips = 0;
    int timelines = 0;
};

class GeneralSettings : public ::testing::Test
{
protected:
    GeneralSettings()
        : timeline(client.addTimeline())
    { }
    ~GeneralSettings() override
    {
        panels.clear();
        runFor(20);
    }

    Clip* add(TrackType track, ClipTiming t, Clip::ClipType type = Clip::VideoClip, long long media = 10000,
        std::function<void(Clip&)> const& setup = {})
    {
        auto* clip = new Clip;
        clip->type = type;
        clip->sourceDuration = media;
        if (setup)
            setup(*clip);
        t.track = track;
        client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[clip] = t; });
        return clip;
    }
    Clip* still(TrackType track, long long timestamp)
    {
        return add(track, timing(track, timestamp, 4000, 0), Clip::VideoClip, 0,
            [](Clip& clip) { clip.unlimitedDuration = true; });
    }
    Clip* title(long long timestamp)
    {
        return add(Titles, timing(Titles, timestamp, 4000, 0), Clip::OverlayClip, 0,
            [](Clip& clip) { clip.unlimitedDuration = true; });
    }
    // The sound of a video clip on its own track, linked to it.
    Clip* soundOf(Clip const* video)
    {
        ClipTiming t = timeline->clips.at(video);
        t.track = VideoAudio;
        auto* sound = new Clip;
        sound->type = Clip::AudioClip;
        sound->sourceDuration = video->sourceDuration;
        Timeline::Link link;
        link.master = video;
        client.propose(timeline, [&](Timeline::Object& edited) {
            edited.clips[sound] = t;
            edited.links[sound] = link;
        });
        return sound;
    }

    GeneralSettingsEditor& panel(int mode)
    {
        panels.push_back(std::make_unique<GeneralSettingsEditor>(mode, nullptr));
        panels.back()->setTimeline(timeline);
        runFor(5);
        return *panels.back();
    }

    void select(ClipSet const& clips)
    {
        client.select(timeline, clips);
        runFor(5);
    }

    template <class W> static W* widget(GeneralSettingsEditor& panel, char const* name)
    {
        W* found = panel.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ClipTiming const& at(Clip const* clip) const { return timeline->clips.at(clip); }

    Editor::Controller editors;
    Effect::Helper effects;
    Composition::Controller compositions;
    Timeline::Controller timelines;
    TimelineTest::Client client;
    Requests requests;
    Timeline::Object const* timeline;
    std::vector<std::unique_ptr<GeneralSettingsEditor>> panels;
};

TEST_F(GeneralSettings, EachVariantTakesOnlyTheSelectionsItCanEdit)
{
    Clip* main = add(MainVideo, timing(MainVideo, 0, 4000));
    Clip* mainSound = soundOf(main);
    Clip* overlay = add(OverlayVideo, timing(OverlayVideo, 0, 4000));
    Clip* overlaySound = soundOf(overlay);
    Clip* picture = still(MainVideo, 5000);
    Clip* caption = title(0);
    Clip* free1 = add(LinkedAudio, timing(LinkedAudio, 0, 4000), Clip::AudioClip);
    Clip* free2 = add(LinkedAudio, timing(LinkedAudio, 5000, 4000), Clip::AudioClip);
    Clip* music = add(Music, timing(Music, 0, 4000), Clip::AudioClip);
    Clip stranger;
    stranger.type = Clip::VideoClip;

    GeneralSettingsEditor& video = panel(GeneralSettingsEditor::Video);
    GeneralSettingsEditor& audio = panel(GeneralSettingsEditor::Audio);
    struct Row
    {
        char const* what;
        ClipSet clips;
        bool video;
        bool audio;
    };
    std::vector<Row> const rows = {
        {"nothing", {}, false, false},
        {"a main-track video", {main}, true, false},
        {"a main-track video with its sound", {main, mainSound}, true, true},
        {"the sound of a main-track video", {mainSound}, false, true},
        {"an overlay video", {overlay}, true, false},
        {"a still picture", {picture}, true, false},
        {"a main-track and an overlay video", {main, overlay}, false, false},
        {"a title", {caption}, false, false},
        {"two clips of one free audio track", {free1, free2}, false, true},
        {"clips of two free audio tracks", {free1, music}, false, false},
        {"sounds of videos on two video tracks", {mainSound, overlaySound}, false, false},
        {"a main-track video and a free audio clip", {main, free1}, false, false},
        {"a video with a clip the timeline does not hold", {main, &stranger}, false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(video.canAccept(row.clips), row.video);
        EXPECT_EQ(audio.canAccept(row.clips), row.audio);
    }
}

TEST_F(GeneralSettings, TheAudioVariantHasNoOpacityOrDurationRow)
{
    GeneralSettingsEditor& video = panel(GeneralSettingsEditor::Video);
    GeneralSettingsEditor& audio = panel(GeneralSettingsEditor::Audio);
    video.show();
    audio.show();
    EXPECT_EQ(video.headerText(), "Video Properties");
    EXPECT_EQ(audio.headerText(), "Audio Properties");
    for (char const* name : {"opacitySlider", "opacityLabel", "opacitySpinBox", "durationEdit", "durationLabel"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(widget<QWidget>(video, name)->isVisible());
        EXPECT_FALSE(widget<QWidget>(audio, name)->isVisible());
    }
    EXPECT_TRUE(widget<QWidget>(audio, "volumeSlider")->isVisible());
}

TEST_F(GeneralSettings, DoublingTheSpeedHalvesTheTimingAndKeepsTheFades)
{
    ClipTiming t = timing(MainVideo, 0, 4000, 10000, 2000);
    t.fadeInDuration = t.fadeOutDuration = 500;
    Clip* clip = add(MainVideo, t);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    select({clip});
    auto* speed = widget<QSlider>(tool, "speedSlider");
    ASSERT_TRUE(speed->isEnabled());
    EXPECT_EQ(speed->value(), 100);
    EXPECT_EQ(widget<QSpinBox>(tool, "speedSpinBox")->value(), 100);
    requests.clear();

    speed->setValue(200);
    ASSERT_TRUE(waitFor([&] { return requests.total() > 0; }));
    runFor(150);
    EXPECT_EQ(requests.timelines, 1);
    EXPECT_EQ(requests.clips, 0);
    EXPECT_EQ(at(clip).sourceDuration, 5000);
    EXPECT_EQ(at(clip).sourcePosition, 1000);
    EXPECT_EQ(at(clip).duration, 2000);
    EXPECT_EQ(at(clip).fadeInDuration, 500);
    EXPECT_EQ(at(clip).fadeOutDuration, 500);
    EXPECT_EQ(speed->value(), 200);
    EXPECT_EQ(speed->toolTip(), "200%");
}

TEST_F(GeneralSettings, AClipWithoutALengthOnEitherSideHasNoSpeed)
{
    struct Row
    {
        char const* what;
        long long media;
        long long played;
    };
    for (Row const& row : std::vector<Row> {
             {"no media length", 0, 10000}, {"no played length", 10000, 0}, {"a negative played length", 10000, -5}}) {
        SCOPED_TRACE(row.what);
        Clip* broken = add(MainVideo, timing(MainVideo, 0, 4000, row.played), Clip::VideoClip, row.media);
        Clip* plain = add(MainVideo, timing(MainVideo, 5000, 4000));
        GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
        select({broken});
        AbstractPropertyEditor* speedEditor = tool.propertyEditors().front();
        EXPECT_TRUE(speedEditor->clips().empty());
        EXPECT_FALSE(widget<QSlider>(tool, "speedSlider")->isEnabled());

        select({broken, plain});
        EXPECT_EQ(speedEditor->clips(), ClipSet {plain});
        ClipTiming const before = at(broken);
        widget<QSlider>(tool, "speedSlider")->setValue(50);
        ASSERT_TRUE(waitFor([&] { return at(plain).sourceDuration == 20000; }));
        EXPECT_TRUE(Timeline::sameTiming(at(broken), before));
        panels.clear();
        select({});
    }
}

TEST_F(GeneralSettings, ReversingMirrorsThePlayedStretchAndTheVolumeKeys)
{
    auto* envelope = new Animation::VolumeEnvelope;
    envelope->addKeyValue({0.0, 1.0}).addKeyValue({0.25, 0.75}).addKeyValue({1.0, 0.0});
    Clip* clip = add(MainVideo, timing(MainVideo, 0, 3000, 10000, 1000), Clip::VideoClip, 10000,
        [&](Clip& c) { c.volumeEnvelope = envelope; });
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    select({clip});
    auto* reverse = widget<QCheckBox>(tool, "reverse");
    ASSERT_TRUE(reverse->isEnabled());
    EXPECT_EQ(reverse->checkState(), Qt::Unchecked);

    reverse->click();
    ASSERT_TRUE(waitFor([&] { return at(clip).reversed; }));
    EXPECT_EQ(at(clip).sourcePosition, 6000);
    EXPECT_EQ(at(clip).duration, 3000);
    ASSERT_TRUE(waitFor([&] { return clip->volumeEnvelope != envelope; }));
    ASSERT_NE(clip->volumeEnvelope, nullptr);
    std::vector<std::pair<double, double>> keys;
    for (auto const& key : clip->volumeEnvelope->keyValues)
        keys.emplace_back(key.step, key.value);
    EXPECT_EQ(keys, (std::vector<std::pair<double, double>> {{0.0, 0.0}, {0.75, 0.75}, {1.0, 1.0}}));

    reverse->click();
    ASSERT_TRUE(waitFor([&] { return !at(clip).reversed; }));
    EXPECT_EQ(at(clip).sourcePosition, 1000);
}

TEST_F(GeneralSettings, DifferingVolumesShowOneHundredAndAreWrittenOnlyWhenTheUserMovesTheSlider)
{
    Clip* quiet = add(Music, timing(Music, 0, 4000), Clip::AudioClip, 10000, [](Clip& c) { c.volume = 80; });
    Clip* loud = add(Music, timing(Music, 5000, 4000), Clip::AudioClip, 10000, [](Clip& c) { c.volume = 120; });
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Audio);
    select({quiet, loud});
    auto* volume = widget<QSlider>(tool, "volumeSlider");
    EXPECT_EQ(volume->value(), 100);
    EXPECT_EQ(widget<QSpinBox>(tool, "volumeSpinBox")->value(), 100);
    requests.clear();
    runFor(200);
    EXPECT_EQ(requests.total(), 0);
    EXPECT_EQ(quiet->volume, 80);
    EXPECT_EQ(loud->volume, 120);

    volume->setValue(150);
    ASSERT_TRUE(waitFor([&] { return quiet->volume == 150 && loud->volume == 150; }));
    EXPECT_EQ(requests.clips, 2);
    EXPECT_EQ(requests.timelines, 0);
}

TEST_F(GeneralSettings, MovingTheVolumeOverAMutedAndAnUnmutedClipUnmutesBoth)
{
    Clip* muted = add(Music, timing(Music, 0, 4000), Clip::AudioClip, 10000, [](Clip& c) { c.enabled = false; });
    Clip* playing = add(Music, timing(Music, 5000, 4000), Clip::AudioClip);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Audio);
    select({muted, playing});
    auto* mute = widget<QAbstractButton>(tool, "muteButton");
    auto* volume = widget<QSlider>(tool, "volumeSlider");
    EXPECT_FALSE(mute->isChecked());
    ASSERT_TRUE(volume->isEnabled());

    volume->setValue(60);
    ASSERT_TRUE(waitFor([&] { return muted->volume == 60 && playing->volume == 60; }));
    EXPECT_TRUE(muted->enabled);
    EXPECT_TRUE(playing->enabled);
}

TEST_F(GeneralSettings, MutingDisablesTheVolumeRowButNotTheMuteButton)
{
    Clip* sound = add(Music, timing(Music, 0, 4000), Clip::AudioClip);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Audio);
    select({sound});
    auto* mute = widget<QAbstractButton>(tool, "muteButton");
    mute->click();
    ASSERT_TRUE(waitFor([&] { return !sound->enabled; }));
    EXPECT_TRUE(mute->isEnabled());
    EXPECT_EQ(mute->toolTip(), "Unmute clip");
    for (char const* name : {"volumeSlider", "volumeLabel", "volumeSpinBox", "normalize"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(widget<QWidget>(tool, name)->isEnabled());
    }
}

TEST_F(GeneralSettings, DifferingFadesAreMarkedUndefinedAndKeepAShownValue)
{
    ClipTiming first = timing(MainVideo, 0, 4000);
    first.fadeInDuration = 1000;
    ClipTiming second = timing(MainVideo, 5000, 4000);
    second.fadeInDuration = 2000;
    Clip* a = add(MainVideo, first);
    Clip* b = add(MainVideo, second);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    auto* slider = widget<VDoubleSlider>(tool, "fadeInSlider");
    auto* spinBox = widget<VDoubleSpinBox>(tool, "fadeInSpinBox");

    select({a, b});
    EXPECT_EQ(slider->property("styleHint").toString(), "undefined");
    EXPECT_EQ(spinBox->property("styleHint").toString(), "undefined");
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.0);

    // Shown from an earlier load and still held by one clip, a value stays on the widgets when the
    // clips come to differ.
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[b].fadeInDuration = 1000; });
    ASSERT_TRUE(waitFor([&] { return slider->property("styleHint").toString() == "normal"; }));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.0);
    EXPECT_DOUBLE_EQ(spinBox->value(), 1.0);
    EXPECT_EQ(slider->toolTip(), "1 sec");
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[b].fadeInDuration = 2000; });
    ASSERT_TRUE(waitFor([&] { return slider->property("styleHint").toString() == "undefined"; }));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.0);
}

TEST_F(GeneralSettings, OnlyTheChangedFadeInIsWritten)
{
    Clip* clip = add(MainVideo, timing(MainVideo, 0, 4000), Clip::VideoClip, 10000, [](Clip& c) { c.volume = 70; });
    Clip* sound = soundOf(clip);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    select({clip, sound});
    ClipTiming const before = at(clip);
    requests.clear();

    widget<VDoubleSpinBox>(tool, "fadeInSpinBox")->setValue(2.5);
    ASSERT_TRUE(waitFor([&] { return requests.total() > 0; }));
    runFor(150);
    EXPECT_EQ(requests.timelines, 1);
    EXPECT_EQ(requests.clips, 0);
    ClipTiming expected = before;
    expected.fadeInDuration = 2500;
    EXPECT_TRUE(Timeline::sameTiming(at(clip), expected));
    EXPECT_EQ(sound->volume, 100);
    EXPECT_DOUBLE_EQ(widget<VDoubleSlider>(tool, "fadeInSlider")->doubleValue(), 2.5);
    EXPECT_EQ(widget<VDoubleSlider>(tool, "fadeInSlider")->toolTip(), "2.5 sec");
}

TEST_F(GeneralSettings, ARowFollowsTheEnabledStateOfItsEditorsWidget)
{
    Clip* clip = add(MainVideo, timing(MainVideo, 0, 4000));
    Clip* picture = still(MainVideo, 5000);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    auto enabled = [&](std::vector<char const*> const& row) {
        std::vector<bool> states;
        for (char const* name : row)
            states.push_back(widget<QWidget>(tool, name)->isEnabled());
        return states;
    };
    std::vector<char const*> const fade = {"fadeInSlider", "fadeInSpinBox", "fadeInLabel"};
    std::vector<char const*> const speed = {"speedSlider", "speedSpinBox", "speedLabel"};
    std::vector<char const*> const duration = {"durationEdit", "durationLabel"};
    std::vector<bool> const on(3, true), off(3, false);

    EXPECT_EQ(enabled(fade), off);
    select({clip});
    EXPECT_EQ(enabled(fade), on);
    EXPECT_EQ(enabled(speed), on);
    EXPECT_EQ(enabled(duration), std::vector<bool>(2, false));
    // A still picture has no speed: the editor disables its slider, and the row goes with it.
    select({picture});
    EXPECT_EQ(enabled(speed), off);
    EXPECT_EQ(enabled(fade), on);
    EXPECT_EQ(enabled(duration), std::vector<bool>(2, true));
    select({});
    EXPECT_EQ(enabled(fade), off);
}

TEST_F(GeneralSettings, OpacityIsWrittenAsTheOverlayClipsOpacityEffectAndOffOnAHiddenTrack)
{
    Clip* overlay = add(OverlayVideo, timing(OverlayVideo, 0, 4000));
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    select({overlay});
    auto* opacity = widget<QSlider>(tool, "opacitySlider");
    ASSERT_TRUE(opacity->isEnabled());
    EXPECT_EQ(opacity->value(), 100);
    requests.clear();

    opacity->setValue(40);
    ASSERT_TRUE(waitFor([&] { return OpacityEditor::opacityOf(overlay) == 40; }));
    runFor(150);
    EXPECT_EQ(requests.clips, 1);
    opacity->setValue(70);
    ASSERT_TRUE(waitFor([&] { return OpacityEditor::opacityOf(overlay) == 70; }));
    // The timeline keeps the last opacity effect of the clip only.
    EXPECT_EQ(std::count_if(overlay->effects.begin(), overlay->effects.end(),
                  [](Effect::Object const* effect) { return effect->id == Effect::Opacity::TYPE_ID; }),
        1);

    client.propose(timeline, [](Timeline::Object& edited) { edited.hiddenTracks.insert(OverlayVideo); });
    ASSERT_TRUE(waitFor([&] { return !opacity->isEnabled(); }));
    EXPECT_FALSE(widget<QWidget>(tool, "opacitySpinBox")->isEnabled());
}

TEST_F(GeneralSettings, TheDurationOfAStillPictureIsSetToAtLeastTenMilliseconds)
{
    Clip* picture = still(MainVideo, 0);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    select({picture});
    auto* edit = widget<QTimeEdit>(tool, "durationEdit");
    ASSERT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->time(), QTime(0, 0, 4));

    edit->setTime(QTime(0, 0, 2, 500));
    ASSERT_TRUE(waitFor([&] { return at(picture).duration == 2500; }));
    edit->setTime(QTime(0, 0, 0, 3));
    EXPECT_EQ(edit->time(), QTime(0, 0, 0, 10));
    ASSERT_TRUE(waitFor([&] { return at(picture).duration == 10; }));
}

TEST_F(GeneralSettings, LoadingASelectionSchedulesNoApply)
{
    ClipTiming t = timing(OverlayVideo, 0, 4000, 10000, 2000);
    t.fadeInDuration = 1500;
    t.fadeOutDuration = 500;
    t.reversed = true;
    Clip* clip = add(OverlayVideo, t, Clip::VideoClip, 20000, [](Clip& c) {
        c.volume = 40;
        c.volumeNormalize = true;
    });
    Clip* sound = soundOf(clip);
    Clip* picture = still(OverlayVideo, 6000);
    GeneralSettingsEditor& tool = panel(GeneralSettingsEditor::Video);
    requests.clear();
    select({clip, sound});
    EXPECT_EQ(widget<QSlider>(tool, "speedSlider")->value(), 200);
    EXPECT_EQ(widget<QCheckBox>(tool, "reverse")->checkState(), Qt::Checked);
    EXPECT_DOUBLE_EQ(widget<VDoubleSlider>(tool, "fadeInSlider")->doubleValue(), 1.5);
    select({picture});
    EXPECT_TRUE(widget<QTimeEdit>(tool, "durationEdit")->isEnabled());
    EXPECT_FALSE(editors.isApplyScheduled(tool.editor()));
    runFor(200);
    EXPECT_EQ(requests.total(), 0);
    EXPECT_EQ(sound->volume, 100);
}

// The index an index clip's frame shows, from the centre of a picture.
int frameIndex(QImage const& image)
{
    QColor const centre = image.pixelColor(image.width() / 2, image.height() / 2);
    return int(std::lround((centre.red() - 8) / 16.0) + 16 * std::lround((centre.green() - 8) / 16.0));
}

TEST(GeneralSettingsRender, DoublingTheSpeedShowsEverySecondSourceFrame)
{
    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController mediaSources;
    Resource::Controller resources;
    Composition::Controller compositions;
    Editor::Controller editors;
    Timeline::Controller timelines;
    TimelineTest::Client client;
    MediaTest::FileRequester files;
    CompositionTest::VideoPlayer player;
    CompositionTest::SnapshotRequester snapshots;

    // 10 s at 25 fps: frame n shows its index n.
    Media::File* file = files.open(MediaTest::indexClip(25, 10));
    ASSERT_TRUE(files.waitDone(file));
    ASSERT_TRUE(file->isOpened);
    Timeline::Object const* timeline = client.addTimeline([](Timeline::Object& t) {
        t.width = 64;
        t.height = 48;
        t.frameRateN = 25;
        t.frameRateD = 1;
    });
    auto* clip = new Clip;
    clip->type = Clip::VideoClip;
    clip->file = file;
    clip->sourceDuration = 10000;
    client.propose(
        timeline, [&](Timeline::Object& edited) { edited.clips[clip] = timing(MainVideo, 0, 4000, 10000, 2000); });
    std::unique_ptr<GeneralSettingsEditor> tool
        = std::make_unique<GeneralSettingsEditor>(GeneralSettingsEditor::Video, nullptr);
    tool->setTimeline(timeline);
    client.select(timeline, {clip});
    // The composition comes to the timeline as a change of its own, which drops a value set before it and reloads
    // the panel: the speed is set once both are through, as a user's hand would.
    ASSERT_TRUE(waitFor([&] { return timeline->composition && timeline->composition->video; }, 10000));
    ASSERT_TRUE(waitFor([&] {
        Editor::Object const* const object = tool->editor();
        return object && object->clips.count(clip) && !editors.isLoadScheduled(object);
    }));

    tool->findChild<QSlider*>("speedSlider")->setValue(200);
    ASSERT_TRUE(waitFor([&] { return timeline->clips.at(clip).duration == 2000; }));
    auto const* stream = player.request(timeline->composition->video);
    ASSERT_TRUE(player.waitAvailable(stream));

    // Project frame k, sampled inside it, is source frame 50 + 2k: from 2 s into the media, two frames a step.
    std::vector<int> shown, expected;
    for (int k = 0; k < 50; ++k) {
        QImage const image = snapshots.composition(
            timeline->composition->video, k * 40 + 10, Composition::CompositionSnapshotRequest::Output);
        ASSERT_FALSE(image.isNull()) << "frame " << k;
        shown.push_back(frameIndex(image));
        expected.push_back(50 + 2 * k);
    }
    EXPECT_EQ(shown, expected);
    tool.reset();
    runFor(20);
}

} // namespace
