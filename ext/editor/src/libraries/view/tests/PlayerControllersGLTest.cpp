// The preview player on the engine's own controllers: a generated clip, a real video window.
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"
#include "PlaybackRig.h"
#include "PlayerTestModel.h"

#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Device/Controller.h"
#include "Effect/Helper.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Playback/Controller.h"
#include "Player/PlayerControlPanel.h"
#include "Player/PlayerControlPanelParts.h"
#include "Player/PlayerView.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <testsupport/Display.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using CompositionTest::waitFor;

namespace {

QString toneClip()
{
    return Klipwerk::Test::TestMedia::generate("player-tone-2s.mp4",
        {"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=2", "-f", "lavfi", "-i",
            "sine=frequency=440:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

class PlayerControllersTest : public ::testing::Test, protected PlaybackTest::Controllers
{
protected:
    Composition::Object* composeClip()
    {
        Media::File* file = files.open(toneClip());
        EXPECT_TRUE(files.waitDone(file));
        if (!file->isOpened || file->videoTracks.empty() || file->audioTracks.empty())
            return nullptr;
        long long const length = 2000;
        Composition::Object* composition = timeline.compose(&output, &sound);
        timeline.setLength(composition, length);
        auto* video = new Media::Source<Media::Video>;
        video->source = file->videoTracks.front();
        video->to = length;
        video->sourceDuration = file->length;
        videoSources.emplace_back(video);
        timeline.link(timeline.range(composition, 0, length, 16), video);
        auto* audio = new Media::Source<Media::Audio>;
        audio->source = file->audioTracks.front();
        audio->to = length;
        audio->sourceDuration = file->length;
        audioSources.emplace_back(audio);
        timeline.link(timeline.range(composition, 0, length, 64), audio);
        return composition;
    }

    Media::Video output = CompositionTest::outputVideo(1920, 1080);
    Media::Audio sound;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Media::Source<Media::Audio>>> audioSources;
    CompositionTest::ClipTimeline timeline;
};

TEST_F(PlayerControllersTest, PlaysStepsAndStopsAtTheEndOfAGeneratedClip)
{
    KW_REQUIRE_DISPLAY();
    Composition::Object* composition = composeClip();
    ASSERT_NE(composition, nullptr);
    QWidget window;
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* view = new PlayerView(&window);
    auto* panel = new PlayerControlPanel(&window);
    layout->addWidget(other);
    layout->addWidget(view, 1);
    layout->addWidget(panel);
    panel->setVideoDevice(view->videoOutput());
    view->setPlayback(panel->playback());
    panel->setComposition(composition);
    Playback::Object const* playback = panel->playback();

    // The 1080p composition plays through the preview's own format.
    Media::Video const* preview = panel->downScaler()->video();
    EXPECT_EQ(composition->videos.count(preview), 1u);
    EXPECT_EQ(preview->width, 800);
    EXPECT_EQ(preview->height, 450);
    EXPECT_EQ(playback->video, preview);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // No window manager hands out the focus here: the window takes it.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
    ASSERT_TRUE(waitFor([&] { return view->videoOutput()->initialized; }));
    ASSERT_TRUE(waitFor([&] { return !playback->isWaiting; }));
    EXPECT_EQ(view->currentPage(), PlayerView::VideoPage);

    other->setFocus();
    auto* play = panel->findChild<QAbstractButton*>("playButton");
    QTest::keyClick(other, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return playback->state == Playback::Object::Playing; }));
    EXPECT_EQ(play->property("action").toString(), QStringLiteral("stop"));
    ASSERT_TRUE(waitFor([&] { return composition->marker->position > 200; }));

    // Paused at a known place, a frame step moves the marker one frame on.
    panel->stop();
    ASSERT_TRUE(waitFor([&] { return playback->state == Playback::Object::Stopped; }));
    panel->seekTo(1000);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position == 1000; }));
    PlayerTest::StepRecorder steps(playback);
    panel->nextFrame();
    EXPECT_EQ(playback->state, Playback::Object::Stopped);
    EXPECT_EQ(steps.steps, std::vector<int> {1});
    ASSERT_TRUE(waitFor([&] { return composition->marker->position > 1000; })) << "the marker moves a frame on";
    EXPECT_LE(composition->marker->position, 1080);

    // Played on to its end in full screen, the player stops, leaves full screen and the panel shows
    // play again.
    panel->seekTo(1500);
    view->toggleFullScreen();
    ASSERT_TRUE(waitFor([&] { return view->videoOutput()->fullScreen; }));
    panel->start();
    ASSERT_TRUE(waitFor([&] { return playback->state == Playback::Object::Playing; }));
    ASSERT_TRUE(waitFor([&] { return playback->state == Playback::Object::Stopped; }));
    EXPECT_GE(composition->marker->position, 1900);
    EXPECT_EQ(play->property("action").toString(), QStringLiteral("play"));
    ASSERT_TRUE(waitFor([&] { return !view->videoOutput()->fullScreen; }));
    // The video window is back in the view, and the events of the gone full-screen window are over.
    QTest::qWait(200);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->currentPage(), PlayerView::VideoPage);

    panel->setComposition(nullptr);
    EXPECT_EQ(playback->video, nullptr);
    EXPECT_EQ(composition->videos.count(preview), 0u);
}

} // namespace
