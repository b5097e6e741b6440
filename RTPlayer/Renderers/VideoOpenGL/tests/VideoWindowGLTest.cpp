#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <functional>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <glmanager/DataVideoOGL.h>
#include <rtvideogl/VideoPlaybackOpenglWindow.h>
#include <testsupport/Display.h>

using namespace Vorlix;
using namespace Vorlix::Player;

namespace {

const QColor Background(0, 0, 255);
const QColor TopLeft(255, 0, 0);
const QColor TopRight(0, 255, 0);
const QColor BottomLeft(255, 255, 0);
const QColor BottomRight(255, 255, 255);

// A BGRA picture in four coloured quarters.
RefPtr<Proc::IDataVideo> quarters(unsigned width, unsigned height)
{
    RefPtr<Proc::IDataVideo> picture = Proc::DataVideoFF::Create(PixFmt::BGRA, {width, height});
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const QColor& c
                = y < height / 2 ? (x < width / 2 ? TopLeft : TopRight) : (x < width / 2 ? BottomLeft : BottomRight);
            std::uint8_t* p = picture->GetPlaneData(0) + y * picture->GetLineSize(0) + x * 4;
            p[0] = static_cast<std::uint8_t>(c.blue());
            p[1] = static_cast<std::uint8_t>(c.green());
            p[2] = static_cast<std::uint8_t>(c.red());
            p[3] = 255;
        }
    return picture;
}

RefPtr<Proc::IDataVideo> solid(unsigned width, unsigned height, const QColor& c)
{
    RefPtr<Proc::IDataVideo> picture = Proc::DataVideoFF::Create(PixFmt::BGRA, {width, height});
    picture->Fill(Proc::Color {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
        static_cast<std::uint8_t>(c.blue()), 255});
    return picture;
}

class VideoWindowGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KW_REQUIRE_DISPLAY();
        window = std::make_unique<VideoPlaybackOpenglWindow>(nullptr);
        window->SetBackgroundColor(0, 0, 255);
        window->resize(200, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->renderNow();
    }

    // What the window shows, once `ready` holds for it (the server may lag behind the swap).
    QImage grabWhen(const std::function<bool(const QImage&)>& ready)
    {
        QImage image;
        for (int attempt = 0; attempt < 100; ++attempt) {
            QCoreApplication::processEvents();
            image = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            if (image.width() == 200 && ready(image))
                break;
            QTest::qWait(20);
        }
        return image;
    }

    static bool is(const QImage& image, int x, int y, const QColor& c)
    {
        return image.pixelColor(x, y).rgb() == c.rgb();
    }

    std::unique_ptr<VideoPlaybackOpenglWindow> window;
};

} // namespace

// Each mode draws the picture exactly into the rectangle it reports, background around it.
TEST_F(VideoWindowGLTest, DrawsFrameIntoItsPictureRectangle)
{
    struct Row
    {
        const char* name;
        ViewResizeMode mode;
        QRect rect;
    };
    const Row rows[] = {
        {"fit", ResizeFit, QRect(QPoint(11, 0), QPoint(187, 99))},
        {"stretch", ResizeStretch, QRect(QPoint(0, 0), QPoint(199, 99))},
        {"own size", ResizeOriginal, QRect(QPoint(20, 5), QPoint(179, 94))},
        {"half size", ResizeHalf, QRect(QPoint(60, 27), QPoint(139, 71))},
        {"fill", ResizeFill, QRect(QPoint(0, -6), QPoint(199, 105))},
    };
    window->DisplayImage(Ogl::DataVideoOGL::Upload(quarters(160, 90)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy sizes(window.get(), &VideoPlaybackOpenglWindow::imageSizeChange);
        window->SetResizeMode(row.mode);
        window->renderNow();
        EXPECT_EQ(window->GetImageRect(), row.rect);
        ASSERT_GE(sizes.count(), 1);
        EXPECT_EQ(sizes.last().at(0).toRect(), row.rect);

        const QRect r = row.rect.intersected(QRect(0, 0, 200, 100));
        // A grab can still show the previous mode's picture, whose colours may match one corner by chance.
        const QImage image = grabWhen([&](const QImage& i) {
            return is(i, r.left(), r.top(), TopLeft) && is(i, r.right(), r.top(), TopRight)
                && is(i, r.left(), r.bottom(), BottomLeft) && is(i, r.right(), r.bottom(), BottomRight)
                && (r.left() == 0 || is(i, r.left() - 1, r.center().y(), Background))
                && (r.right() == 199 || is(i, r.right() + 1, r.center().y(), Background))
                && (r.top() == 0 || is(i, r.center().x(), r.top() - 1, Background))
                && (r.bottom() == 99 || is(i, r.center().x(), r.bottom() + 1, Background));
        });
        EXPECT_TRUE(is(image, r.left(), r.top(), TopLeft));
        EXPECT_TRUE(is(image, r.right(), r.top(), TopRight));
        EXPECT_TRUE(is(image, r.left(), r.bottom(), BottomLeft));
        EXPECT_TRUE(is(image, r.right(), r.bottom(), BottomRight));
        if (r.left() > 0) {
            EXPECT_TRUE(is(image, r.left() - 1, r.center().y(), Background));
        }
        if (r.right() < 199) {
            EXPECT_TRUE(is(image, r.right() + 1, r.center().y(), Background));
        }
        if (r.top() > 0) {
            EXPECT_TRUE(is(image, r.center().x(), r.top() - 1, Background));
        }
        if (r.bottom() < 99) {
            EXPECT_TRUE(is(image, r.center().x(), r.bottom() + 1, Background));
        }
    }
}

TEST_F(VideoWindowGLTest, NullFrameShowsOnlyTheBackground)
{
    QSignalSpy sizes(window.get(), &VideoPlaybackOpenglWindow::imageSizeChange);
    QSignalSpy begins(window.get(), &VideoPlaybackOpenglWindow::imageDrawBegin);
    QSignalSpy ends(window.get(), &VideoPlaybackOpenglWindow::imageDrawEnd);
    window->SetBackgroundColor(0, 255, 0);
    window->DisplayImage(nullptr);
    window->renderNow();
    const QImage image = grabWhen([&](const QImage& i) { return is(i, 100, 50, QColor(0, 255, 0)); });
    for (int y : {0, 50, 99})
        for (int x : {0, 100, 199})
            EXPECT_TRUE(is(image, x, y, QColor(0, 255, 0))) << x << "," << y;
    EXPECT_EQ(sizes.count(), 0);
    EXPECT_GE(begins.count(), 1);
    EXPECT_EQ(begins.count(), ends.count());
}

TEST_F(VideoWindowGLTest, OverlayGoesWhereItsAlignmentSays)
{
    const QColor magenta(255, 0, 255);
    window->SetResizeMode(ResizeStretch);
    window->DisplayImage(Ogl::DataVideoOGL::Upload(solid(160, 90, TopLeft)));
    struct Row
    {
        int alignment;
        QPoint inside;
        QPoint outside;
    };
    // A 20x10 overlay: centred both ways (the editor's 36), lower left (the default 17), top right.
    const Row rows[] = {
        {36, QPoint(90, 45), QPoint(89, 45)},
        {17, QPoint(0, 99), QPoint(20, 99)},
        {0x0A, QPoint(199, 0), QPoint(199, 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alignment);
        window->DisplayOverlayImage(Ogl::DataVideoOGL::Upload(solid(20, 10, magenta)),
            static_cast<IVideoRenderer::AlignmentFlag>(row.alignment));
        window->renderNow();
        const QImage image = grabWhen([&](const QImage& i) { return is(i, row.inside.x(), row.inside.y(), magenta); });
        EXPECT_TRUE(is(image, row.inside.x(), row.inside.y(), magenta));
        EXPECT_TRUE(is(image, row.outside.x(), row.outside.y(), TopLeft));
    }
}

// The window may sit inside a widget's native window, as the editor places it.
TEST_F(VideoWindowGLTest, LivesInsideAWidgetWindow)
{
    QWidget host;
    host.resize(300, 200);
    host.winId();
    VideoPlaybackOpenglWindow child(&host);
    EXPECT_EQ(child.parent(), host.windowHandle());
    child.setGeometry(10, 10, 100, 50);
    host.show();
    child.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&child));
    QSignalSpy sizes(&child, &VideoPlaybackOpenglWindow::imageSizeChange);
    child.DisplayImage(Ogl::DataVideoOGL::Upload(quarters(160, 90)));
    child.renderNow();
    ASSERT_GE(sizes.count(), 1);
    EXPECT_EQ(sizes.last().at(0).toRect(), QRect(QPoint(6, 0), QPoint(93, 49)));
}

// The engine hands frames in from its own threads, which stay busy while the window draws them. The
// test delivers the posted repaints itself, not through the event loop, whose wake-up descriptor would
// happen to order the two threads for a race checker. Each frame has its own size, so the rectangle the
// window reports says which one it drew.
TEST_F(VideoWindowGLTest, FramesHandedInFromAnEngineThreadAreDrawn)
{
    struct Row
    {
        unsigned width;
        unsigned height;
        QRect rect;
    };
    const Row rows[] = {
        {160, 90, QRect(QPoint(20, 5), QPoint(179, 94))},
        {80, 40, QRect(QPoint(60, 30), QPoint(139, 69))},
        {120, 60, QRect(QPoint(40, 20), QPoint(159, 79))},
    };
    constexpr int count = int(std::size(rows));
    window->SetResizeMode(ResizeOriginal);
    std::atomic<int> drawn {-1};
    std::thread engine([&] {
        for (int i = 0; i < count; ++i) {
            window->DisplayImage(Ogl::DataVideoOGL::Upload(solid(rows[i].width, rows[i].height, TopLeft)));
            while (drawn.load() < i)
                std::this_thread::yield();
        }
    });
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const QDeadlineTimer deadline(10000);
        while (window->GetImageRect() != rows[i].rect && !deadline.hasExpired()) {
            QCoreApplication::sendPostedEvents(window.get(), QEvent::UpdateRequest);
            std::this_thread::yield();
        }
        EXPECT_EQ(window->GetImageRect(), rows[i].rect);
        drawn = i;
    }
    drawn = count;
    engine.join();
}
