#include <libTWUtilCommon/WindowList.h>

#include <testsupport/DesktopCases.h>
#include <testsupport/X11Rig.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <unistd.h>

using Klipwerk::Test::HelperWindow;
using Klipwerk::Test::WindowManager;
using Vorlix::Util::ListWindowsTopFirst;
using Vorlix::Util::WindowInfo;

namespace {

int indexOf(const std::vector<WindowInfo>& list, unsigned long id)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

class WindowListTest : public Klipwerk::Test::WithAndWithoutWindowManager
{
};

} // namespace

// Top first, pids (own, announced, and from the server when a client announces none), names, classes
// and frames; hostile names (oversized, invalid UTF-8) neither break the list nor overflow.
TEST_P(WindowListTest, OrderPidsNamesAndFrames)
{
    HelperWindow::Options first(QRect(20, 30, 100, 80));
    first.name = "first";
    first.className = QStringLiteral("FirstClass");
    HelperWindow lower(display(), first);
    ASSERT_TRUE(lower.isReady()) << lower.error().toStdString();
    HelperWindow::Options silent(QRect(60, 60, 100, 80));
    silent.name = "silent";
    silent.pid = -1;
    HelperWindow upper(display(), silent);
    ASSERT_TRUE(upper.isReady()) << upper.error().toStdString();
    HelperWindow::Options huge(QRect(200, 30, 50, 50));
    huge.name = "x";
    huge.nameRepeat = 100000;
    HelperWindow oversized(display(), huge);
    ASSERT_TRUE(oversized.isReady()) << oversized.error().toStdString();
    HelperWindow::Options broken(QRect(260, 30, 50, 50));
    broken.name = QByteArray("\xff\xfe\xc3 ok", 6);
    HelperWindow invalid(display(), broken);
    ASSERT_TRUE(invalid.isReady()) << invalid.error().toStdString();
    QWidget own;
    own.setWindowTitle(QStringLiteral("own"));
    own.setGeometry(300, 200, 60, 60);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));

    const std::vector<WindowInfo> list = ListWindowsTopFirst();
    const int lowerAt = indexOf(list, lower.window());
    const int upperAt = indexOf(list, upper.window());
    const int ownAt = indexOf(list, own.winId());
    ASSERT_GE(lowerAt, 0);
    ASSERT_GE(upperAt, 0);
    ASSERT_GE(ownAt, 0);
    EXPECT_LT(upperAt, lowerAt);
    EXPECT_LT(ownAt, upperAt);

    EXPECT_EQ(list[size_t(ownAt)].pid, getpid());
    EXPECT_EQ(list[size_t(lowerAt)].pid, lower.pid());
    EXPECT_EQ(list[size_t(upperAt)].pid, upper.pid()) << "from the server";
    EXPECT_EQ(list[size_t(lowerAt)].name, QStringLiteral("first"));
    EXPECT_EQ(list[size_t(lowerAt)].owner, QStringLiteral("FirstClass"));
    EXPECT_EQ(list[size_t(ownAt)].name, QStringLiteral("own"));

    const int oversizedAt = indexOf(list, oversized.window());
    ASSERT_GE(oversizedAt, 0);
    EXPECT_GT(list[size_t(oversizedAt)].name.size(), 0);
    EXPECT_LE(list[size_t(oversizedAt)].name.size(), 4096);
    const int invalidAt = indexOf(list, invalid.window());
    ASSERT_GE(invalidAt, 0);
    EXPECT_TRUE(list[size_t(invalidAt)].name.contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(list[size_t(invalidAt)].name.endsWith(QStringLiteral(" ok")));

    const QRect frame = list[size_t(lowerAt)].bounds;
    EXPECT_EQ(frame.size().width() >= 100 && frame.size().height() >= 80, true);
    if (GetParam())
        EXPECT_GT(frame.height(), 80) << "the frame includes the decoration";
    else
        EXPECT_EQ(frame, QRect(20, 30, 100, 80));
}

// A window that vanishes between the stacking order and its reading is left out; the rest is listed.
TEST_P(WindowListTest, WindowGoneMidQueryIsSkipped)
{
    HelperWindow keep(display(), HelperWindow::Options(QRect(10, 10, 50, 50)));
    ASSERT_TRUE(keep.isReady()) << keep.error().toStdString();
    HelperWindow gone(display(), HelperWindow::Options(QRect(80, 10, 50, 50)));
    ASSERT_TRUE(gone.isReady()) << gone.error().toStdString();
    const unsigned long goneId = gone.window();
    Vorlix::Util::Testing::SetWindowListHook([&] { gone.stop(); });
    const std::vector<WindowInfo> list = ListWindowsTopFirst();
    Vorlix::Util::Testing::SetWindowListHook(nullptr);
    EXPECT_EQ(indexOf(list, goneId), -1);
    EXPECT_GE(indexOf(list, keep.window()), 0);
}

// Asked for the windows under a point, the listing gives those of the whole listing whose bounds hold it, in
// the same order and with the same pids, types and bounds; without names it reads none.
TEST_P(WindowListTest, WindowsUnderAPointAreThoseOfTheWholeListThatHoldIt)
{
    std::vector<std::unique_ptr<HelperWindow>> helpers;
    for (int i = 0; i < 6; ++i) {
        HelperWindow::Options options(QRect(20 + i * 40, 30 + (i % 3) * 30, 120, 90));
        options.name = "helper";
        options.pid = i == 2 ? -1 : 0;
        options.type = i == 4 ? HelperWindow::Type::Dock : HelperWindow::Type::Normal;
        helpers.push_back(std::make_unique<HelperWindow>(display(), options));
        ASSERT_TRUE(helpers.back()->isReady()) << helpers.back()->error().toStdString();
    }
    // A window manager may still be stacking and framing the new windows: each point is compared with a whole
    // listing that came out the same just before and just after it.
    const auto sameDesk = [](const std::vector<WindowInfo>& a, const std::vector<WindowInfo>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const WindowInfo& x, const WindowInfo& y) {
            return x.id == y.id && x.frame == y.frame && x.bounds == y.bounds && x.pid == y.pid;
        });
    };
    size_t overlapping = 0;
    for (const QPoint point : {QPoint(25, 35), QPoint(150, 100), QPoint(230, 140), QPoint(1000, 700)}) {
        Vorlix::Util::WindowQuery query;
        query.names = false;
        query.holding = point;
        std::vector<WindowInfo> whole;
        std::vector<WindowInfo> under;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            whole = ListWindowsTopFirst();
            under = ListWindowsTopFirst(query);
            return sameDesk(whole, ListWindowsTopFirst());
        })) << "the desktop never settled";
        std::vector<WindowInfo> expected;
        for (const WindowInfo& info : whole) {
            if (info.bounds.contains(point))
                expected.push_back(info);
        }
        ASSERT_EQ(under.size(), expected.size()) << point.x() << "," << point.y();
        overlapping = std::max(overlapping, under.size());
        for (size_t i = 0; i < under.size(); ++i) {
            EXPECT_EQ(under[i].id, expected[i].id);
            EXPECT_EQ(under[i].frame, expected[i].frame);
            EXPECT_EQ(under[i].pid, expected[i].pid);
            EXPECT_EQ(under[i].type, expected[i].type);
            EXPECT_EQ(under[i].bounds, expected[i].bounds);
            EXPECT_EQ(under[i].overrideRedirect, expected[i].overrideRedirect);
            EXPECT_TRUE(under[i].name.isEmpty() && under[i].owner.isEmpty());
        }
    }
    EXPECT_GE(overlapping, 2u) << "some point lies over several windows";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WindowListTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "NoWindowManager"; });
