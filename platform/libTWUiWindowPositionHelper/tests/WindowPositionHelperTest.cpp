#include "libTWUiWindowPositionHelper/WindowPositionHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Vorlix::TW::UI::WindowPositionHelper;

namespace {

struct Placement
{
    QWidget* window;
    QPoint position;
};

// Places the window and returns every call of the function.
std::vector<Placement> Place(WindowPositionHelper& helper, QWidget& window)
{
    std::vector<Placement> calls;
    helper.UpdatePosition(&window, [&](QWidget* w, QPoint const& p) { calls.push_back({w, p}); });
    return calls;
}

bool IsCentred(QWidget const& window)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint middle = window.frameGeometry().center();
    return qAbs(middle.x() - available.center().x()) <= 1 && qAbs(middle.y() - available.center().y()) <= 1;
}

TEST(WindowPositionHelper, ReturnsToTheRememberedPositionWhileItIsOnAScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case
    {
        const char* what;
        std::optional<QPoint> remembered; // none: never remembered
        bool expectRemembered;
    } const cases[] = {
        {"never remembered", std::nullopt, false},
        {"on the screen", screen.topLeft() + QPoint(40, 30), true},
        {"screen's corner", screen.topLeft(), true},
        {"right of every screen", QPoint(screen.right() + 500, screen.top() + 10), false},
        {"above every screen", QPoint(screen.left() + 10, screen.top() - 400), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPositionHelper helper;
        QWidget window;
        window.setObjectName(QStringLiteral("panel"));
        window.resize(200, 100);
        if (c.remembered) {
            window.move(*c.remembered);
            helper.UpdatePreviousPosition(&window);
        }
        window.move(screen.topLeft() + QPoint(7, 9));

        const std::vector<Placement> calls = Place(helper, window);

        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].window, &window);
        EXPECT_EQ(calls[0].position, window.pos());
        if (c.expectRemembered)
            EXPECT_EQ(window.pos(), *c.remembered);
        else
            EXPECT_TRUE(IsCentred(window)) << window.frameGeometry().x() << "," << window.frameGeometry().y();
    }
}

// A panel built anew opens where the previous one of its name was left; other windows keep their own places.
TEST(WindowPositionHelper, RemembersPerWindowNameAcrossInstances)
{
    WindowPositionHelper helper;
    const QPoint left = QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(20, 40);
    {
        QWidget first;
        first.setObjectName(QStringLiteral("recordingPanel"));
        first.resize(120, 80);
        first.move(left);
        helper.UpdatePreviousPosition(&first);
    }
    QWidget again;
    again.setObjectName(QStringLiteral("recordingPanel"));
    again.resize(120, 80);
    Place(helper, again);
    EXPECT_EQ(again.pos(), left);

    QWidget other;
    other.setObjectName(QStringLiteral("configuringPanel"));
    other.resize(120, 80);
    Place(helper, other);
    EXPECT_TRUE(IsCentred(other));

    // The latest position counts.
    const QPoint later = left + QPoint(100, 50);
    again.move(later);
    helper.UpdatePreviousPosition(&again);
    again.move(left);
    Place(helper, again);
    EXPECT_EQ(again.pos(), later);
}

TEST(WindowPositionHelper, NoWindowCallsNothing)
{
    WindowPositionHelper helper;
    int calls = 0;
    helper.UpdatePosition(nullptr, [&](QWidget*, QPoint const&) { ++calls; });
    helper.UpdatePreviousPosition(nullptr);
    EXPECT_EQ(calls, 0);
    // An empty function is allowed.
    QWidget window;
    helper.UpdatePosition(&window, {});
}

} // namespace
