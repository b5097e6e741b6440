#include "TestUsers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <map>

using namespace DesktopCanvasTest;
using Vorlix::TW::Service::DesktopCanvas::Detail::PaintedArea;
using Vorlix::TW::Service::DesktopCanvas::Detail::PlaceCanvas;
using Vorlix::TW::Service::DesktopCanvas::Detail::ScreenLayout;

namespace {

QRegion RegionOf(const QVector<QRect>& rects)
{
    QRegion region;
    for (const QRect& rect : rects)
        region += rect;
    return region;
}

// Counts the paint events of windows and the areas they repainted.
class PaintLog : public QObject
{
public:
    void Watch(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            areas[watched] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    std::map<QObject*, QRegion> areas;
};

} // namespace

TEST(CanvasPlacement, CoversTheScreensAsTheirSpacesAllow)
{
    struct Row
    {
        const char* name;
        ScreenLayout layout;
        QRect canvas;
        QVector<QRect> patches;
    };
    const QRect left(-1280, 100, 1280, 800), middle(0, 0, 1920, 1080), right(1920, 0, 1024, 768);
    const Row rows[] = {
        {"one screen", {{middle}, 0, false}, middle, {}},
        {"one screen, separate spaces", {{middle}, 0, true}, middle, {}},
        // The canvas also spans the corners that no screen covers.
        {"shared spaces", {{left, middle, right}, 1, false}, QRect(-1280, 0, 1280 + 1920 + 1024, 1080), {}},
        {"separate spaces", {{left, middle, right}, 1, true}, middle, {left, right}},
        {"separate spaces, primary last", {{left, middle, right}, 2, true}, right, {left, middle}},
        {"primary unknown", {{left, middle}, -1, true}, left, {middle}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto placement = PlaceCanvas(row.layout);
        EXPECT_EQ(placement.canvas, row.canvas);
        EXPECT_EQ(placement.patches, row.patches);
        EXPECT_EQ(placement.desktop, RegionOf(row.layout.screens));
    }
}

TEST(CanvasPlacement, PaintedAreaCoversExactlyTheNonTransparentPixels)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    EXPECT_TRUE(PaintedArea(image).isEmpty());

    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A frame with a hole, a barely visible pixel and a separate block.
    painter.fillRect(QRect(5, 5, 30, 20), QColor(255, 0, 0, 200));
    painter.fillRect(QRect(10, 10, 20, 10), Qt::transparent);
    painter.fillRect(QRect(50, 30, 1, 1), QColor(0, 0, 0, 1));
    painter.fillRect(QRect(40, 0, 20, 3), Qt::blue);
    painter.end();

    QRegion expected = QRegion(5, 5, 30, 20) - QRegion(10, 10, 20, 10);
    expected += QRect(50, 30, 1, 1);
    expected += QRect(40, 0, 20, 3);
    EXPECT_EQ(RegionOf(PaintedArea(image)), expected);

    QImage opaque(8, 8, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    EXPECT_EQ(RegionOf(PaintedArea(opaque)), QRegion(0, 0, 8, 8));
}

TEST(Canvas, SeparateSpacesGiveOnePatchPerSecondaryScreen)
{
    LayoutGuard layout(ThreeSeparateScreens());
    Canvas canvas(nullptr);
    const std::list<WId> ids = canvas.GetWinId();
    ASSERT_EQ(ids.size(), 3u);
    QWidget* canvasWindow = QWidget::find(ids.front());
    ASSERT_TRUE(dynamic_cast<CanvasWidget*>(canvasWindow));
    EXPECT_EQ(canvasWindow->geometry(), QRect(0, 0, 400, 300));
    std::vector<QRect> patches;
    for (auto it = std::next(ids.begin()); it != ids.end(); ++it) {
        QWidget* patch = QWidget::find(*it);
        ASSERT_TRUE(dynamic_cast<PatchWidget*>(patch));
        patches.push_back(patch->geometry());
        EXPECT_EQ(patch->windowFlags() & 0x40c00, Qt::WindowFlags(0x40c00));
        EXPECT_TRUE(patch->testAttribute(Qt::WA_TranslucentBackground));
    }
    EXPECT_EQ(patches, (std::vector<QRect>{QRect(-400, 0, 400, 300), QRect(400, 0, 400, 300)}));
    EXPECT_EQ(canvasWindow->windowFlags() & 0x40c00, Qt::WindowFlags(0x40c00));
    EXPECT_EQ(canvas.GetDesktopRect(), QRect(-400, 0, 1200, 300));
}

TEST(Canvas, ScreenChangesRebuildAtOnceOnRemovalAndLaterOnAddition)
{
    ScreenLayout screens = ThreeSeparateScreens();
    LayoutGuard layout(screens);
    auto canvas = std::make_shared<Canvas>(nullptr);
    auto user = std::make_shared<FillUser>(canvas);
    user->Activate();
    ASSERT_EQ(canvas->GetWinId().size(), 3u);

    screens.screens.removeLast();
    Vorlix::TW::Service::DesktopCanvas::Detail::SetScreenLayoutForTesting(screens);
    emit qApp->screenRemoved(QGuiApplication::primaryScreen());
    EXPECT_EQ(canvas->GetWinId().size(), 2u);
    EXPECT_EQ(user->geometryChanges, 1);
    // The patch made by the rebuild shows with the canvas.
    EXPECT_TRUE(QWidget::find(canvas->GetWinId().back())->isVisible());

    screens.separateSpaces = false;
    Vorlix::TW::Service::DesktopCanvas::Detail::SetScreenLayoutForTesting(screens);
    emit qApp->screenAdded(QGuiApplication::primaryScreen());
    EXPECT_EQ(canvas->GetWinId().size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->GetWinId().size() == 1u; }, 1000));
    EXPECT_EQ(CanvasWindow(*canvas)->geometry(), QRect(-400, 0, 800, 300));
    EXPECT_TRUE(canvas->IsVisible());
    EXPECT_EQ(user->geometryChanges, 2);
    // The added screen is watched from then on: its geometry change rebuilds once more (twice watched here).
    emit QGuiApplication::primaryScreen()->geometryChanged(QRect());
    EXPECT_TRUE(QTest::qWaitFor([&] { return user->geometryChanges >= 3; }, 1000));
}

TEST(Canvas, ScaleFactorsAndPixelsReadSentinelsBeforePaintingAndOffTheWindows)
{
    LayoutGuard layout({{QRect(0, 0, 400, 300)}, 0, false});
    auto canvas = std::make_shared<Canvas>(nullptr);
    const QRect offEveryWindow(1000, 1000, 10, 10);

    // Before the first paint.
    EXPECT_EQ(canvas->GetMinScaleFactor(), 1.0);
    EXPECT_EQ(canvas->GetMaxScaleFactor(), 1.0);
    EXPECT_EQ(canvas->GetScaleFactor(QPoint(10, 10)), 1.0);
    EXPECT_EQ(canvas->GetMinScaleFactor(QRect(0, 0, 10, 10)), 1.0);
    EXPECT_FALSE(canvas->GetPixelColor(QPoint(10, 10)).isValid());

    auto user = std::make_shared<FillUser>(canvas, QColor(10, 20, 30, 40));
    user->Activate();
    ASSERT_GT(user->paints, 0);
    EXPECT_EQ(canvas->GetPixelColor(QPoint(10, 10)).alpha(), 40);
    EXPECT_FALSE(canvas->GetPixelColor(offEveryWindow.topLeft()).isValid());
    EXPECT_EQ(canvas->GetMinScaleFactor(offEveryWindow), 10.0);
    EXPECT_EQ(canvas->GetMaxScaleFactor(offEveryWindow), 1.0);
    EXPECT_EQ(canvas->GetScaleFactor(offEveryWindow.topLeft()), 1.0);
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_DOUBLE_EQ(canvas->GetMinScaleFactor(QRect(0, 0, 10, 10)), scale);
    EXPECT_DOUBLE_EQ(canvas->GetMaxScaleFactor(), scale);
}

TEST(Canvas, NearlyTransparentPixelsUnderTheCursorLetClicksThrough)
{
    LayoutGuard layout({{QRect(0, 0, 400, 300)}, 0, false});
    auto canvas = std::make_shared<Canvas>(nullptr);
    auto user = std::make_shared<FillUser>(canvas);
    auto* child = new QLabel("child");
    child->setGeometry(300, 200, 50, 50);
    user->AttachWidget(child);
    user->SetTransparentForMouseEvents(true);
    user->Activate();
    child->show();
    CanvasWidget* window = CanvasWindow(*canvas);

    struct Row
    {
        const char* name;
        int alpha;
        bool transparent;
        QPoint cursor;
        bool ignoring;
    };
    const Row rows[] = {
        {"alpha 90", 90, true, QPoint(50, 50), true},
        {"alpha 91", 91, true, QPoint(50, 50), false},
        {"alpha 0", 0, true, QPoint(50, 50), true},
        {"not asked for", 0, false, QPoint(50, 50), false},
        {"over a visible child", 0, true, QPoint(310, 210), false},
        {"off the canvas", 0, true, QPoint(600, 50), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Start from the opposite state, so that the tick has to change it.
        window->SetIgnoresMouseEvents(!row.ignoring);
        user->colour = QColor(0, 0, 0, row.alpha);
        user->SetTransparentForMouseEvents(row.transparent);
        canvas->Update();
        QCursor::setPos(row.cursor);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->m_ignoring == row.ignoring; }, 1000));
    }
}

TEST(Canvas, ActivatingAnotherUserTakesTheCanvasOver)
{
    LayoutGuard layout({{QRect(0, 0, 400, 300)}, 0, false});
    auto canvas = std::make_shared<Canvas>(nullptr);
    auto a = std::make_shared<FillUser>(canvas);
    auto b = std::make_shared<FillUser>(canvas);
    auto* aWidget = new QLabel("a");
    auto* bWidget = new QLabel("b");
    a->AttachWidget(aWidget);
    a->AttachWidget(aWidget);
    EXPECT_EQ(a->GetWidgets().size(), 1);
    b->AttachWidget(bWidget);
    QWidget* window = CanvasWindow(*canvas);

    a->Activate();
    EXPECT_EQ(aWidget->parentWidget(), window);
    EXPECT_TRUE(canvas->IsVisible());
    b->Activate();
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(aWidget->parentWidget(), nullptr);
    EXPECT_EQ(bWidget->parentWidget(), window);
    EXPECT_TRUE(canvas->IsVisible());

    a->Deactivate();
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(bWidget->parentWidget(), window);
    EXPECT_TRUE(canvas->IsVisible());

    b->Deactivate();
    EXPECT_FALSE(canvas->IsVisible());
    EXPECT_EQ(bWidget->parentWidget(), nullptr);
}

TEST(Canvas, AUserNotOwnedBySharedPtrCannotBeActivated)
{
    LayoutGuard layout({{QRect(0, 0, 400, 300)}, 0, false});
    auto canvas = std::make_shared<Canvas>(nullptr);
    auto owned = std::make_shared<FillUser>(canvas);
    owned->Activate();
    FillUser unowned(canvas);
    EXPECT_THROW(unowned.Activate(), std::bad_weak_ptr);
    // The one active before was let go first; nobody holds the canvas now.
    EXPECT_FALSE(owned->IsActive());
    EXPECT_FALSE(unowned.IsActive());
    EXPECT_FALSE(canvas->IsVisible());
}

TEST(Canvas, UsersOwnTheirWidgetsAndForgetDestroyedOnes)
{
    LayoutGuard layout({{QRect(0, 0, 400, 300)}, 0, false});
    auto canvas = std::make_shared<Canvas>(nullptr);
    auto user = std::make_shared<FillUser>(canvas);
    QPointer<QWidget> outer = new QWidget;
    QPointer<QWidget> inner = new QWidget(outer);
    QPointer<QWidget> gone = new QWidget;
    user->AttachWidget(outer);
    user->AttachWidget(inner);
    user->AttachWidget(gone);
    user->Activate();
    delete gone.data();
    EXPECT_EQ(user->GetWidgets(), (QVector<QWidget*>{outer, inner}));

    user->DetachWidget(inner);
    EXPECT_EQ(user->GetWidgets(), (QVector<QWidget*>{outer}));
    inner->setParent(outer);
    user->AttachWidget(inner);

    // The destroyed user lets the canvas go and deletes a widget owned by another attached one only once.
    user.reset();
    EXPECT_TRUE(outer.isNull());
    EXPECT_TRUE(inner.isNull());
    EXPECT_FALSE(canvas->IsVisible());
}

TEST(Canvas, VisibleWidgetsAreFoundInGlobalCoordinates)
{
    LayoutGuard layout({{QRect(0, 0, 400, 300)}, 0, false});
    auto canvas = std::make_shared<Canvas>(nullptr);
    auto user = std::make_shared<FillUser>(canvas);
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* hidden = new QWidget;
    first->setGeometry(10, 10, 20, 20);
    second->setGeometry(100, 50, 30, 10);
    hidden->setGeometry(200, 200, 50, 50);
    for (QWidget* widget : {first, second, hidden})
        user->AttachWidget(widget);
    user->Activate();
    EXPECT_TRUE(user->GetBoundingRectOfVisibleWidgets().isNull());
    first->show();
    second->show();
    EXPECT_EQ(user->GetBoundingRectOfVisibleWidgets(), QRect(10, 10, 120, 50));
    EXPECT_TRUE(user->IsWithinVisibleWidget(QPoint(29, 29)));
    EXPECT_FALSE(user->IsWithinVisibleWidget(QPoint(30, 30)));
    EXPECT_FALSE(user->IsWithinVisibleWidget(QPoint(210, 210)));
}

TEST(Canvas, UpdateRepaintsTheWholeDesktopOrOnlyTheWindowsTheRectangleMeets)
{
    LayoutGuard layout(ThreeSeparateScreens());
    auto canvas = std::make_shared<Canvas>(nullptr);
    auto user = std::make_shared<FillUser>(canvas);
    user->Activate();
    std::vector<QWidget*> windows;
    for (WId id : canvas->GetWinId())
        windows.push_back(QWidget::find(id));
    ASSERT_EQ(windows.size(), 3u);

    for (bool second : {false, true}) {
        PaintLog log;
        for (QWidget* window : windows)
            log.Watch(window);
        canvas->Update(QRect(), second);
        for (QWidget* window : windows)
            EXPECT_EQ(log.areas[window], QRegion(window->rect()));
    }

    // A rectangle on the last screen only: the last patch, in its own coordinates.
    PaintLog log;
    for (QWidget* window : windows)
        log.Watch(window);
    canvas->Update(QRect(450, 10, 20, 20));
    EXPECT_TRUE(log.areas[windows[0]].isEmpty());
    EXPECT_TRUE(log.areas[windows[1]].isEmpty());
    EXPECT_EQ(log.areas[windows[2]], QRegion(50, 10, 20, 20));
}
