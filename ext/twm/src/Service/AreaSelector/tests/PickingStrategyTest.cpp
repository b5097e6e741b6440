#include "Service/AreaSelector/Selecting/PickingStrategy.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Vorlix::TW::Service::AreaSelector::PickingStrategy;
using Type = PickingStrategy::WindowType;

qint64 Own()
{
    return QCoreApplication::applicationPid();
}

// Top first: our own window, a small one, a desktop panel over everything, a large one, the desktop.
QVector<PickingStrategy::Window> Windows(QPoint const&)
{
    return {
        {Own(), QRect(0, 0, 100, 100), Type::Ordinary},
        {1001, QRect(10, 10, 50, 50), Type::Ordinary},
        {1002, QRect(0, 0, 300, 300), Type::Excluded},
        {1003, QRect(0, 0, 200, 200), Type::Ordinary},
        {1004, QRect(500, 500, 1, 1), Type::WindowServer},
        {1005, QRect(0, 0, 1000, 1000), Type::Excluded},
    };
}

TEST(WindowPicking, FrontmostWindowOfAnotherProgramWithoutAccessibility)
{
    PickingStrategy strategy(&Windows, [] { return false; });
    const struct
    {
        const char* what;
        QPoint point;
        QRect expected;
    } cases[] = {
        {"under our own window the next one", QPoint(20, 20), QRect(10, 10, 50, 50)},
        {"own window alone: the one below", QPoint(80, 80), QRect(0, 0, 200, 200)},
        {"panels are passed over", QPoint(250, 250), QRect()},
        {"last pixel of a window", QPoint(199, 199), QRect(0, 0, 200, 200)},
        {"just past it", QPoint(200, 199), QRect()},
        {"other kinds of window count", QPoint(500, 500), QRect(500, 500, 1, 1)},
        {"desktop only", QPoint(900, 900), QRect()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const area = strategy.PickArea(c.point);
        EXPECT_EQ(area.rect, c.expected);
        EXPECT_TRUE(area.text.isEmpty());
        EXPECT_EQ(area.data, nullptr);
    }
}

TEST(WindowPicking, EmptyListPicksNothing)
{
    PickingStrategy strategy([](QPoint const&) { return QVector<PickingStrategy::Window>(); }, [] { return false; });
    EXPECT_TRUE(strategy.PickArea(QPoint(1, 1)).rect.isNull());
}

} // namespace
