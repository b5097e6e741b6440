// A title clip over a picture clip played into the OpenGL player window under X: the grabbed window
// shows the title's text while the title's clip lasts and none before it.
#include "CompositionTestSupport.h"
#include "DeviceTestSupport.h"
#include "MediaTestSupport.h"
#include "PlaybackRig.h"
#include "PlaybackTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Device/Controller.h"
#include "Media/File.h"
#include "Media/OverlaySource.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"

#include <testsupport/Display.h>

#include <gtest/gtest.h>

#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTransform>
#include <QVBoxLayout>

using namespace CompositionTest;
using namespace PlaybackTest;

namespace {

using VideoOutput = Device::Output<Media::Video>;

class OverlayLinks : public Connection::View<Composition::Range, Media::OverlaySource>
{
public:
    OverlayLinks()
        : PubSub::Agent("TitleOverlayLinks")
    { }
    void link(Composition::Range const* range, Media::OverlaySource const* source) { addConnection(range, source); }
};

// Near-white pixels of the grabbed screen area: the title's ink over the mid-grey clip.
int inkOnScreen(QWidget const* frame)
{
    QPoint const origin = frame->mapToGlobal(QPoint(0, 0));
    QImage const shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, origin.x(), origin.y(), frame->width(), frame->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            QRgb const pixel = shot.pixel(x, y);
            ink += qRed(pixel) > 220 && qGreen(pixel) > 220 && qBlue(pixel) > 220 ? 1 : 0;
        }
    }
    return ink;
}

class OverlayTitlePlaybackGLTest : public ::testing::Test, protected PlaybackTest::Controllers
{
protected:
    void SetUp() override
    {
        KW_REQUIRE_DISPLAY();
        frame = hostFrame(QSize(320, 180));
        // The picture fills the frame, so the grab sees the title where the composition put it.
        frame->layout()->setContentsMargins(0, 0, 0, 0);
    }
    Media::Video output = CompositionTest::outputVideo(320, 180);
    std::unique_ptr<Media::Source<Media::Video>> videoSource;
    std::unique_ptr<VideoOutput> videoOutput;
    Overlay::Preset preset;
    Media::OverlaySource title;
    ClipTimeline timeline;
    FrameLinks frames {"TitleFrameLinks"};
    OverlayLinks overlays;
    Panel panel;
    DeviceTest::OutputOwner<Media::Video> videoOutputs;
    std::unique_ptr<QFrame> frame;
};

TEST_F(OverlayTitlePlaybackGLTest, PlayedTitleShowsInThePlayerWindowOnlyWhileItsClipLasts)
{
    QString const clip = Klipwerk::Test::TestMedia::generate("title-playback-grey.mp4",
        {"-f", "lavfi", "-i", "color=c=0x808080:size=320x180:rate=25:duration=3", "-c:v", "libx264", "-pix_fmt",
            "yuv420p"});
    Media::File* file = files.open(clip);
    ASSERT_TRUE(files.waitDone(file));
    ASSERT_TRUE(file->isOpened);
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 3000);
    videoSource = std::make_unique<Media::Source<Media::Video>>();
    videoSource->source = file->videoTracks.front();
    videoSource->to = 3000;
    videoSource->sourceDuration = file->length;
    timeline.link(timeline.range(composition, 0, 3000, 16), videoSource.get());

    // Large white letters across the middle of the 1280 x 720 reference frame.
    Overlay::Item text;
    text.type = Overlay::Item::Text;
    text.text = "<p style=\"font-family:'DejaVu Sans'; font-size:200px; font-weight:bold; color:#ffffff\">TITLE</p>";
    text.textWidth = 1000;
    text.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(140, 200));
    preset.scriptId = "Empty";
    preset.items.push_back(text);
    title.overlay = &preset;
    title.sourceDuration = 2000;
    overlays.link(timeline.range(composition, 800, 2800, 48), &title);

    Playback::Object const* record = panel.add(composition->video, nullptr, composition->marker);
    videoOutput = std::make_unique<VideoOutput>();
    videoOutput->playback = record;
    videoOutputs.add(videoOutput.get());
    frames.link(videoOutput.get(), frame.get());
    ASSERT_TRUE(waitFor([&] { return !record->isWaiting; }));
    ASSERT_NE(devices.containerOf(videoOutput.get()), nullptr);

    // The first picture, before the title's clip: the clip's grey alone.
    ASSERT_TRUE(waitFor([&] { return inkOnScreen(frame.get()) == 0; }, 10000));

    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position > 1200; }));
    panel.setState(record, Playback::Object::Stopped);
    ASSERT_TRUE(waitFor([&] { return record->state == Playback::Object::Stopped; }));
    ASSERT_LT(composition->marker->position, 2800);
    EXPECT_TRUE(waitFor([&] { return inkOnScreen(frame.get()) > 1500; }, 10000))
        << "ink " << inkOnScreen(frame.get()) << " at " << composition->marker->position << " ms";

    // Back before the title's clip: its text is gone again.
    panel.moveMarker(composition->marker, 200);
    EXPECT_TRUE(waitFor([&] { return inkOnScreen(frame.get()) == 0; }, 10000)) << "ink " << inkOnScreen(frame.get());

    panel.remove(record);
    ASSERT_TRUE(waitFor([&] { return !playbacks.busy(); }));
}

} // namespace
