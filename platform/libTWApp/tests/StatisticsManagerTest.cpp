#include <libTWApp/StatisticsManager.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using Vorlix::Tarnwell::Tracking::StatisticsManager;

namespace {

TEST(StatisticsManagerTest, DestroyedWidgetsAreForgottenWithoutHarm)
{
    StatisticsManager statistics;
    auto panel = std::make_unique<QWidget>();
    panel->setObjectName(QStringLiteral("CapturePanel"));
    QWidget countdown;
    countdown.setObjectName(QStringLiteral("Countdown"));

    statistics.RegisterWidget(panel.get());
    statistics.RegisterWidget(panel.get());
    statistics.RegisterWidget(&countdown);
    statistics.RegisterWidget(nullptr);
    panel->show();
    EXPECT_EQ(statistics.GetShowCount(QStringLiteral("CapturePanel")), 1);

    panel.reset();
    EXPECT_EQ(statistics.GetWidgets(), std::vector<QWidget*> {&countdown});
    // Registering after a destruction reuses nothing of the gone widget.
    QWidget later;
    later.setObjectName(QStringLiteral("Later"));
    statistics.RegisterWidget(&later);
    countdown.show();
    later.show();
    EXPECT_EQ(statistics.GetShowCount(QStringLiteral("Countdown")), 1);
    EXPECT_EQ(statistics.GetShowCount(QStringLiteral("Later")), 1);
    EXPECT_EQ(statistics.GetWidgets(), (std::vector<QWidget*> {&countdown, &later}));
}

} // namespace
