#include "Module/Capturing/UI/VideoPanel/tests/PanelFixture.h"

#include <gtest/gtest.h>
#include <testsupport/Wait.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTest>

using namespace VideoPanelTest;

TEST(VideoPanelShot, ThePanelIsDrawnOnTheDisplay)
{
    PanelParts parts;
    auto panel = parts.Make();
    panel->move(40, 40);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QTest::qWait(200);

    const QImage shot = panel->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 100);
    EXPECT_GT(shot.height(), 20);

    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3) << "blank panel";

    // The screen shows what the panel painted.
    const QRect area = panel->geometry();
    const QImage screen =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    ASSERT_EQ(screen.size(), shot.size());
    int same = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            same += screen.pixel(x, y) == shot.pixel(x, y);
    EXPECT_GT(same, colours.size() > 0 ? int(shot.width() / 3 * shot.height() / 3 * 0.9) : 0);

    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        const QString name = dir + "/videopanel.png";
        shot.save(name + ".tmp.png");
        QFile::remove(name);
        QFile::rename(name + ".tmp.png", name);
    }
}
