#include <QFrame>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Device/Controller.h"
#include "Device/DisplayOverlayImageRequest.h"
#include "DeviceTestSupport.h"
#include "PubSub/Publisher.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <rtengine/IVideoRenderer.h>
#include <testsupport/Display.h>

using VideoOutput = Device::Output<Media::Video>;

namespace {

// What a player view links to its video output: the host frame and the full-screen toggle.
class PlayerLinks : public Connection::View<VideoOutput, QFrame>,
                    public Connection::View<VideoOutput, QObject>,
                    public Connection::View<VideoOutput, Vorlix::Player::IVideoRenderer>
{
public:
    PlayerLinks()
        : PubSub::Agent("PlayerLinks")
    { }
    void link(VideoOutput const* output, QFrame* frame, QObject* toggler)
    {
        Connection::View<VideoOutput, Vorlix::Player::IVideoRenderer>::addSource(output);
        Connection::View<VideoOutput, QObject>::addConnection(output, toggler);
        Connection::View<VideoOutput, QFrame>::addConnection(output, frame);
    }
    void unlinkFrame(VideoOutput const* output, QFrame* frame)
    {
        Connection::View<VideoOutput, QFrame>::removeConnection(output, frame);
    }
    std::set<Vorlix::Player::IVideoRenderer const*> const& renderers(VideoOutput const* output) const
    {
        return Connection::View<VideoOutput, Vorlix::Player::IVideoRenderer>::connection(output);
    }
};

class Toggler : public QObject
{
    Q_OBJECT

public:
    int toggles = 0;

public slots:
    void toggleFullScreen() { ++toggles; }
};

class OverlaySender : public PubSub::Publisher<Device::DisplayOverlayImageRequest>
{
public:
    OverlaySender()
        : PubSub::Agent("OverlaySender")
    { }
    void send(QPixmap const* image)
    {
        Media::Video video;
        publish(Device::DisplayOverlayImageRequest(&video, image));
    }
};

class DeviceControllerGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KW_REQUIRE_DISPLAY();
        frame = std::make_unique<QFrame>();
        new QVBoxLayout(frame.get());
        frame->resize(320, 180);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    VideoOutput const* addOutput(unsigned padding = 0)
    {
        outputs.push_back(std::make_unique<VideoOutput>());
        VideoOutput* output = outputs.back().get();
        output->paddingColor = padding;
        owner.add(output);
        links.link(output, frame.get(), &toggler);
        return output;
    }

    void setFullScreen(VideoOutput const* output, bool value)
    {
        auto chain = owner.change(output);
        chain->fullScreen = value;
    }

    // The owner view only removes its outputs: they are freed here, after everything that knew them.
    std::vector<std::unique_ptr<VideoOutput>> outputs;
    Connection::Synchronizer synchronizer;
    Device::Controller controller;
    DeviceTest::OutputOwner<Media::Video> owner;
    PlayerLinks links;
    Toggler toggler;
    std::unique_ptr<QFrame> frame;
};

} // namespace

TEST_F(DeviceControllerGLTest, AFrameGetsAWindowWhoseRendererIsLinkedAndWhichBecomesInitialized)
{
    VideoOutput const* output = addOutput(0xff204060);
    QWidget* container = controller.containerOf(output);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->parentWidget(), frame.get());
    EXPECT_EQ(frame->layout()->indexOf(container), 0);
    EXPECT_EQ(links.renderers(output).size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return output->initialized; }, 5000));

    links.unlinkFrame(output, frame.get());
    EXPECT_EQ(controller.containerOf(output), nullptr);
    EXPECT_TRUE(links.renderers(output).empty());
}

TEST_F(DeviceControllerGLTest, FullScreenMovesTheSameContainerOutAndBack)
{
    VideoOutput const* output = addOutput();
    QWidget* container = controller.containerOf(output);
    ASSERT_NE(container, nullptr);

    setFullScreen(output, true);
    QWidget* top = controller.fullScreenWidget();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isWindow());
    EXPECT_EQ(container->parentWidget(), top);

    // Closing the full-screen window asks the view to toggle once, however often it is closed.
    top->close();
    top->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(toggler.toggles, 1);

    setFullScreen(output, false);
    EXPECT_EQ(controller.fullScreenWidget(), nullptr);
    EXPECT_EQ(controller.containerOf(output), container);
    EXPECT_EQ(container->parentWidget(), frame.get());

    // Entering again arms the toggle again.
    setFullScreen(output, true);
    ASSERT_NE(controller.fullScreenWidget(), nullptr);
    controller.fullScreenWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(toggler.toggles, 2);
    setFullScreen(output, false);
}

// The window system reports the states the full-screen window passes through (as the platform does,
// without asking for them): only leaving a full screen it reported counts as the user leaving.
TEST_F(DeviceControllerGLTest, FullScreenIsLeftOnlyWhenTheWindowLeavesAReportedFullScreen)
{
    struct Reports
    {
        char const* name;
        std::vector<Qt::WindowState> states;
        int toggles;
    };
    Reports const cases[] = {
        {"maximized on the way in", {Qt::WindowMaximized, Qt::WindowFullScreen}, 0},
        {"no window manager: normal first", {Qt::WindowNoState, Qt::WindowFullScreen}, 0},
        {"the user leaves", {Qt::WindowFullScreen, Qt::WindowNoState}, 1},
        {"the user leaves twice", {Qt::WindowFullScreen, Qt::WindowMaximized, Qt::WindowFullScreen, Qt::WindowNoState},
            1},
    };
    VideoOutput const* output = addOutput();
    for (Reports const& reports : cases) {
        SCOPED_TRACE(reports.name);
        toggler.toggles = 0;
        setFullScreen(output, true);
        QWidget* top = controller.fullScreenWidget();
        ASSERT_NE(top, nullptr);
        for (Qt::WindowState state : reports.states)
            top->overrideWindowState(state);
        EXPECT_EQ(toggler.toggles, reports.toggles);
        setFullScreen(output, false);
        EXPECT_EQ(controller.fullScreenWidget(), nullptr);
        EXPECT_EQ(toggler.toggles, reports.toggles) << "leaving when asked to is not the user's leaving";
    }
}

TEST_F(DeviceControllerGLTest, OverlayPicturesAreDrawnOverTheFirstOutput)
{
    OverlaySender sender;
    QPixmap red(40, 40);
    red.fill(Qt::red);
    sender.send(&red); // no output yet: ignored

    VideoOutput const* output = addOutput(0x000000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->initialized; }, 5000));
    // Overlays go over a picture: show a blue one, handed over in memory (the window uploads it).
    ASSERT_EQ(links.renderers(output).size(), 1u);
    auto* renderer = const_cast<Vorlix::Player::IVideoRenderer*>(*links.renderers(output).begin());
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> picture = Vorlix::Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, {160, 90});
    picture->Fill(Vorlix::Proc::Color {0, 0, 255, 255});
    renderer->DisplayImage(picture);
    sender.send(&red);
    QWidget* container = controller.containerOf(output);
    ASSERT_NE(container, nullptr);
    QImage shot;
    const bool shown = QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents();
            const QPoint centre = container->mapToGlobal(container->rect().center());
            shot = container->screen()->grabWindow(0, centre.x() - 2, centre.y() - 2, 4, 4).toImage();
            return !shot.isNull() && shot.pixelColor(1, 1) == QColor(Qt::red);
        },
        5000);
    EXPECT_TRUE(shown);

    sender.send(nullptr);
    const bool cleared = QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents();
            const QPoint centre = container->mapToGlobal(container->rect().center());
            shot = container->screen()->grabWindow(0, centre.x() - 2, centre.y() - 2, 4, 4).toImage();
            return !shot.isNull() && shot.pixelColor(1, 1) == QColor(Qt::blue);
        },
        5000);
    EXPECT_TRUE(cleared);
}

#include "DeviceControllerGLTest.moc"
