#include "Fixtures.h"

#include "Service/ScreenPrompt/ScreenPromptManager.h"

#include <testsupport/X11Rig.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using Klipwerk::Test::Compositor;
using Klipwerk::Test::HelperWindow;
using namespace ScreenPromptTest;
using Vorlix::TW::Service::DesktopCanvas::Canvas;
using Vorlix::TW::Service::ScreenPrompt::ScreenPromptManager;

namespace {

bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// The prompt as the user meets it: the desktop dimmed by the style's shade, the box centred on it.
TEST(ScreenPromptLookX11, TheDesktopIsDimmedAndTheBoxCentred)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    Compositor compositor(qEnvironmentVariable("DISPLAY"));
    KW_START_COMPOSITOR(compositor);
    const QColor red(255, 0, 0);
    HelperWindow helper(qEnvironmentVariable("DISPLAY"), {QRect(0, 0, 200, 150), red});
    ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();

    QFile style(":/ScreenPrompt/ScreenPrompt.qss");
    ASSERT_TRUE(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));

    auto canvas = std::make_shared<Canvas>();
    ScreenPromptManager manager(canvas, std::make_shared<MemorySettings>());
    manager.Show(ScreenPromptManager::AreaSelection, {});
    QWidget* window = QWidget::find(canvas->GetWinId().front());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(400);

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString shots = qEnvironmentVariable("KW_SHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        screen.save(QDir(shots).filePath("screen-prompt.png"));
    qApp->setStyleSheet(QString());

    // rgba(0, 0, 0, 90) over red
    const QColor dimmed = screen.pixelColor(QPoint(20, 20));
    EXPECT_TRUE(near(dimmed, QColor(165, 0, 0), 20)) << qPrintable(dimmed.name());
    // The box sits on the screen's centre in its own light colour, undimmed; the desktop around it is dimmed.
    const QPoint centre = screen.rect().center();
    const QColor box = screen.pixelColor(centre - QPoint(200, 10));
    EXPECT_TRUE(near(box, QColor(0xf5, 0xf5, 0xf5), 6)) << qPrintable(box.name());
    const QColor beside = screen.pixelColor(centre - QPoint(0, 150));
    EXPECT_FALSE(near(box, beside, 40)) << qPrintable(beside.name());
}
