#include <QFrame>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include "Capture/CountDownController.h"
#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "CountDownTestSupport.h"
#include "Device/Controller.h"
#include "DeviceTestSupport.h"

#include <Settings.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <rtengine/IVideoRenderer.h>
#include <testsupport/Display.h>

using VideoOutput = Device::Output<Media::Video>;

namespace {

// The player view's links to its video output.
class PlayerLinks : public Connection::View<VideoOutput, QFrame>,
                    public Connection::View<VideoOutput, Vorlix::Player::IVideoRenderer>
{
public:
    PlayerLinks()
        : PubSub::Agent("PlayerLinks")
    { }
    void link(VideoOutput const* output, QFrame* frame)
    {
        Connection::View<VideoOutput, Vorlix::Player::IVideoRenderer>::addSource(output);
        Connection::View<VideoOutput, QFrame>::addConnection(output, frame);
    }
    Vorlix::Player::IVideoRenderer* renderer(VideoOutput const* output) const
    {
        auto const& renderers = Connection::View<VideoOutput, Vorlix::Player::IVideoRenderer>::connection(output);
        return renderers.empty() ? nullptr : const_cast<Vorlix::Player::IVideoRenderer*>(*renderers.begin());
    }
};

bool isBlue(QColor colour)
{
    return colour.blue() > 200 && colour.red() < 60 && colour.green() < 60;
}

bool isPad(QColor colour)
{
    return colour.red() > 180 && colour.green() > 180 && colour.blue() > 180;
}

} // namespace

TEST(CaptureCountDownGLTest, TheCountDownShowsCentredOverThePlayerPicture)
{
    KW_REQUIRE_DISPLAY();
    // The owner view only removes its output: it is freed here, after everything that knew it.
    auto const kept = std::make_unique<VideoOutput>();
    Connection::Synchronizer synchronizer;
    Device::Controller devices;
    Capture::CountDownController countDown;
    DeviceTest::OutputOwner<Media::Video> owner;
    PlayerLinks links;

    QFrame frame;
    new QVBoxLayout(&frame);
    frame.layout()->setContentsMargins(0, 0, 0, 0);
    frame.resize(480, 320);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    VideoOutput* output = kept.get();
    owner.add(output);
    links.link(output, &frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->initialized; }, 10000));
    Vorlix::Player::IVideoRenderer* renderer = links.renderer(output);
    ASSERT_NE(renderer, nullptr);
    auto picture = Vorlix::Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, {480, 320});
    picture->Fill(Vorlix::Proc::Color {0, 0, 255, 255});
    renderer->DisplayImage(picture);

    CountDownTest::CountDownPage page;
    page.show(3);
    QWidget* container = devices.containerOf(output);
    ASSERT_NE(container, nullptr);
    const QSize pad = QPixmap(Settings::countDownImagePath()).size();
    ASSERT_FALSE(pad.isEmpty());

    QImage shot;
    auto grab = [&] {
        QCoreApplication::processEvents();
        const QPoint origin = container->mapToGlobal(QPoint(0, 0));
        shot = container->screen()->grabWindow(0, origin.x(), origin.y(), container->width(), container->height()).toImage();
        return !shot.isNull();
    };
    const QPoint centre(container->width() / 2, container->height() / 2);
    const int inside = pad.width() / 2 - 25; // within the pad, clear of its border and of the digit
    const int outside = pad.width() / 2 + 20;
    const bool shown = QTest::qWaitFor(
        [&] {
            if (!grab())
                return false;
            for (QPoint offset : {QPoint(-inside, 0), QPoint(inside, 0), QPoint(0, -inside), QPoint(0, inside)}) {
                if (!isPad(shot.pixelColor(centre + offset)))
                    return false;
            }
            for (QPoint offset : {QPoint(-outside, 0), QPoint(outside, 0)}) {
                if (!isBlue(shot.pixelColor(centre + offset)))
                    return false;
            }
            return true;
        },
        10000);
    if (const QString folder = qEnvironmentVariable("KW_TEST_SCREENSHOTS"); !folder.isEmpty())
        shot.save(folder + "/countdown-over-player.png");
    ASSERT_TRUE(shown);
    // The digit's ink is dark, near the middle.
    bool ink = false;
    for (int y = -40; y <= 40 && !ink; ++y) {
        for (int x = -30; x <= 30 && !ink; ++x)
            ink = shot.pixelColor(centre + QPoint(x, y)).lightness() < 80;
    }
    EXPECT_TRUE(ink);

    page.finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grab() && isBlue(shot.pixelColor(centre)); }, 10000));
}
