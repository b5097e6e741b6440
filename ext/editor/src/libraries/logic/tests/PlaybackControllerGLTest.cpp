#include "CompositionTestSupport.h"
#include "DeviceTestSupport.h"
#include "MediaTestSupport.h"
#include "PlaybackRig.h"
#include "PlaybackTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Device/Controller.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "MediaSource/SourceController.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <playctl/Control.h>
#include <testsupport/Display.h>

#include <gtest/gtest.h>

#include <QFrame>
#include <QVBoxLayout>

using namespace CompositionTest;
using namespace PlaybackTest;

namespace {

using VideoOutput = Device::Output<Media::Video>;

// A player view over the OpenGL window and the SDL output that the device layer makes.
class PlaybackControllerGLTest : public ::testing::Test, protected PlaybackTest::Controllers
{
protected:
    void SetUp() override
    {
        KW_REQUIRE_DISPLAY();
        frame = hostFrame(QSize(320, 180));
    }
    Media::Video output = CompositionTest::outputVideo(320, 180);
    std::unique_ptr<Media::Source<Media::Video>> videoSource;
    std::unique_ptr<Media::Source<Media::Audio>> audioSource;
    std::unique_ptr<VideoOutput> videoOutput;
    std::unique_ptr<Device::Output<Media::Audio>> audioOutput;
    ClipTimeline timeline;
    FrameLinks frames {"FrameLinks"};
    Panel panel;
    DeviceTest::OutputOwner<Media::Video> videoOutputs;
    DeviceTest::OutputOwner<Media::Audio> audioOutputs;
    std::unique_ptr<QFrame> frame;
};

TEST_F(PlaybackControllerGLTest, PlaysIntoThePlayerWindowToTheEnd)
{
    QString const clip = Klipwerk::Test::TestMedia::generate("playback-gl-2s.mp4",
        {"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=2", "-f", "lavfi", "-i",
            "sine=frequency=440:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    Media::File* file = files.open(clip);
    ASSERT_TRUE(files.waitDone(file));
    ASSERT_TRUE(file->isOpened);
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 2000);
    videoSource = std::make_unique<Media::Source<Media::Video>>();
    videoSource->source = file->videoTracks.front();
    videoSource->to = 2000;
    videoSource->sourceDuration = file->length;
    audioSource = std::make_unique<Media::Source<Media::Audio>>();
    audioSource->source = file->audioTracks.front();
    audioSource->to = 2000;
    audioSource->sourceDuration = file->length;
    timeline.link(timeline.range(composition, 0, 2000, 16), videoSource.get());
    timeline.link(timeline.range(composition, 0, 2000, 64), audioSource.get());

    Playback::Object const* record = panel.add(composition->video, composition->audio, composition->marker);
    videoOutput = std::make_unique<VideoOutput>();
    videoOutput->playback = record;
    videoOutputs.add(videoOutput.get());
    frames.link(videoOutput.get(), frame.get());
    audioOutput = std::make_unique<Device::Output<Media::Audio>>();
    audioOutput->playback = record;
    audioOutputs.add(audioOutput.get());
    ASSERT_TRUE(waitFor([&] { return !record->isWaiting; }));
    ASSERT_NE(devices.containerOf(videoOutput.get()), nullptr);

    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position > 500; }));
    ASSERT_TRUE(waitFor([&] { return record->state == Playback::Object::Stopped; }));
    EXPECT_GE(composition->marker->position, 1900);
    panel.remove(record);
    ASSERT_TRUE(waitFor([&] { return !playbacks.busy(); }));
}

} // namespace
