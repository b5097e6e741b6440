#include <atomic>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include <libTWUtilCommon/Cursor.h>
#include <libTWUtilCommon/GlobalEventListener.h>
#include <libTWUtilCommon/ScreenGrabber.h>
#include <testsupport/ProgramSession.h>
#include <testsupport/XServer.h>
#include <timekit/Clock.h>

using Klipwerk::Test::XServer;

namespace {

struct Heard
{
    char kind; // 'p', 'r' mouse; 'k', 'u' key
    int code;
    int modifiers;
    QPoint position;
};

class Recorder final : public Vorlix::Util::GlobalEventListener
{
public:
    Recorder()
        : GlobalEventListener(Vorlix::Time::ClockFactory::CreateChronometer())
    {
        StartListening();
    }
    ~Recorder() override { StopListening(); }

    void OnMousePressed(QMouseEvent* event, time_point) override
    {
        add({'p', int(event->button()), int(event->modifiers()), event->localPos().toPoint()});
    }
    void OnMouseReleased(QMouseEvent* event, time_point) override
    {
        add({'r', int(event->button()), int(event->modifiers()), event->localPos().toPoint()});
    }
    void OnKeyPressed(QKeyEvent* event, time_point) override { add({'k', event->key(), int(event->modifiers()), {}}); }
    void OnKeyReleased(QKeyEvent* event, time_point) override { add({'u', event->key(), int(event->modifiers()), {}}); }

    std::vector<Heard> heard() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    void add(const Heard& heard)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back(heard);
    }

    mutable std::mutex m_mutex;
    std::vector<Heard> m_heard;
};

} // namespace

TEST(ScreenGrabber, CopiesTheRootRectangleAsOpaqueBgra)
{
    XServer server;
    KW_START_XSERVER(server);
    server.showWindow(QRect(0, 0, 640, 480), QColor(0, 0, 255));
    server.showWindow(QRect(100, 100, 50, 40), QColor(255, 0, 0));
    server.moveMouse(QPoint(600, 470));

    Vorlix::Util::ScreenGrabber grabber;
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame = grabber.Grab(QRect(90, 90, 70, 60));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetFrameInfo().width, 70u);
    EXPECT_EQ(frame->GetFrameInfo().height, 60u);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = frame->GetPlaneData(0) + y * frame->GetLineSize(0) + 4 * x;
        return std::vector<int> {p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(5, 5), (std::vector<int> {255, 0, 0, 255}));   // blue background
    EXPECT_EQ(pixel(15, 15), (std::vector<int> {0, 0, 255, 255})); // red window
    EXPECT_EQ(pixel(59, 49), (std::vector<int> {0, 0, 255, 255}));
    EXPECT_EQ(pixel(60, 50), (std::vector<int> {255, 0, 0, 255}));
    EXPECT_EQ(pixel(69, 59), (std::vector<int> {255, 0, 0, 255})) << "the last pixel of a row past whole blocks";

    EXPECT_FALSE(grabber.Grab(QRect(600, 400, 100, 100))) << "a rectangle past the screen's edge";
    EXPECT_FALSE(grabber.Grab(QRect(0, 0, 0, 10)));
    const auto monitors = Vorlix::Util::ListMonitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_EQ(monitors.front().geometry, QRect(0, 0, 640, 480));
}

TEST(CursorReader, FollowsThePointerAndGivesAStraightAlphaImage)
{
    XServer server;
    KW_START_XSERVER(server);
    server.moveMouse(QPoint(123, 45));
    Vorlix::Util::CursorReader reader;
    EXPECT_EQ(reader.Position(), QPoint(123, 45));
    EXPECT_EQ(Vorlix::Tarnwell::CursorPosition(), QPoint(123, 45));
    Vorlix::Util::CursorImage image;
    ASSERT_TRUE(reader.Image(image));
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);
    EXPECT_EQ(image.pixels.size(), std::size_t(image.width * image.height * 4));
    bool opaque = false;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        opaque = opaque || image.pixels[i] == 255;
    EXPECT_TRUE(opaque);
}

TEST(GlobalEventListener, HearsButtonsAndKeysInQtTerms)
{
    XServer server;
    KW_START_XSERVER(server);
    Recorder recorder;
    ASSERT_TRUE(recorder.IsListening());
    server.moveMouse(QPoint(200, 100));
    server.button(1, true);
    server.button(1, false);
    server.button(3, true);
    server.button(3, false);
    server.button(2, true);
    server.button(2, false);
    server.button(4, true); // the wheel is no click
    server.button(4, false);
    server.key(QStringLiteral("Control_L"), true);
    server.key(QStringLiteral("s"), true);
    server.key(QStringLiteral("s"), false);
    server.key(QStringLiteral("Control_L"), false);
    server.key(QStringLiteral("F5"), true);
    server.key(QStringLiteral("F5"), false);
    ASSERT_TRUE(Klipwerk::Test::ProgramSession::waitFor([&] { return recorder.heard().size() >= 12; }, 10000));
    const std::vector<Heard> heard = recorder.heard();
    const std::vector<std::pair<char, int>> expected = {{'p', Qt::LeftButton}, {'r', Qt::LeftButton},
        {'p', Qt::RightButton}, {'r', Qt::RightButton}, {'p', Qt::MiddleButton}, {'r', Qt::MiddleButton},
        {'k', Qt::Key_Control}, {'k', Qt::Key_S}, {'u', Qt::Key_S}, {'u', Qt::Key_Control}, {'k', Qt::Key_F5},
        {'u', Qt::Key_F5}};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(heard[i].kind, expected[i].first) << i;
        EXPECT_EQ(heard[i].code, expected[i].second) << i;
    }
    EXPECT_EQ(heard[0].position, QPoint(200, 100));
    EXPECT_EQ(heard[7].modifiers, int(Qt::ControlModifier));
    EXPECT_EQ(heard[10].modifiers, int(Qt::NoModifier));
}
