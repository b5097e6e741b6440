#include "Service/AreaSelector/IPositioningStrategy.h"
#include "Service/AreaSelector/Selecting/IPickingStrategy.h"
#include "Service/AreaSelector/Selector.h"
#include "Service/DesktopCanvas/Canvas.h"

#include <testsupport/Wait.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vorlix::TW::Service::AreaSelector;
using Vorlix::TW::Service::DesktopCanvas::Canvas;

struct Report
{
    bool ok;
    Area area;
};

class AreaRecorder : public ISelectorObserver
{
public:
    void OnSelectedAreaChanged(Area const& area) override
    {
        selected.push_back(area);
        if (onSelected)
            onSelected();
    }
    void OnTemporaryAreaChanged(Area const& area) override { temporary.push_back(area); }

    std::vector<Area> selected;
    std::vector<Area> temporary;
    std::function<void()> onSelected;
};

class KeyRecorder : public ISelectorKeyObserver
{
public:
    void OnKeyPressed(QKeyEvent* event) override { keys.push_back(event->key()); }
    std::vector<int> keys;
};

class FixedPicker : public IPickingStrategy
{
public:
    Area PickArea(QPoint const&) override { return area; }
    Area area;
};

class PositionRecorder : public IPositioningStrategy
{
public:
    void UpdatePositions(Context const& context) override { contexts.push_back(context); }
    std::vector<Context> contexts;
};

class SelectorService : public ::testing::Test
{
protected:
    ~SelectorService() override { selector.SetPickingStrategy(nullptr); }

    QRect Desktop() const { return QGuiApplication::primaryScreen()->geometry(); }

    // The canvas window lies at the desktop's origin, so its positions are global ones.
    QWindow* Window()
    {
        QWidget* widget = QWidget::find(canvas->GetWinId().front());
        return widget ? widget->windowHandle() : nullptr;
    }

    bool Exposed()
    {
        QWindow* window = Window();
        return window && QTest::qWaitForWindowExposed(window);
    }

    Selector::Callback Recording() { return [this](bool ok, Area const& area) { reports.push_back({ok, area}); }; }

    void Drag(QPoint from, QPoint to)
    {
        QWindow* window = Window();
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + QPoint(1, 1));
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    }

    void Press(Qt::Key key) { QTest::keyClick(Window(), key); }

    std::shared_ptr<Canvas> canvas = std::make_shared<Canvas>();
    Selector selector {canvas};
    std::vector<Report> reports;
};

const QRect kBefore(100, 100, 200, 100);

TEST(SelectorServiceConstruction, ANullCanvasIsRefusedWithItsText)
{
    try {
        Selector selector(nullptr);
        ADD_FAILURE() << "a null canvas was accepted";
    } catch (std::logic_error const& error) {
        EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u) << error.what();
    }
}

TEST_F(SelectorService, RequestsGoThroughTheDefaultOrTheCallersValidator)
{
    enum Used { None, Default, Explicit };
    struct Row
    {
        const char* name;
        bool withDefault;
        std::function<void(Selector&, AreaValidator const&)> request;
        Used used;
        QRect requested; // what the validator used was asked
        QRect result;    // null: anywhere inside the desktop, of the requested size
    };
    const AreaValidator none;
    const Row rows[] = {
        {"rect, default", true, [](Selector& s, AreaValidator const&) { s.RequestArea(QRect(10, 10, 50, 50)); },
            Default, QRect(10, 10, 50, 50), QRect(11, 11, 50, 50)},
        {"rect, caller's over default", true,
            [](Selector& s, AreaValidator const& v) { s.RequestArea(QRect(10, 10, 50, 50), v); }, Explicit,
            QRect(10, 10, 50, 50), QRect(5, 5, 40, 40)},
        {"size, default", true, [](Selector& s, AreaValidator const&) { s.RequestAreaSize(QSize(202, 100)); },
            Default, QRect(QPoint(99, 100), QPoint(300, 199)), QRect(QPoint(100, 101), QPoint(301, 200))},
        {"shift, caller's", false,
            [](Selector& s, AreaValidator const& v) { s.RequestAreaShift(QPoint(5, -5), v); }, Explicit,
            QRect(105, 95, 200, 100), QRect(5, 5, 40, 40)},
        // An empty validator of the caller's means none at all, not the default one: the rectangle is fitted.
        {"rect, caller's empty", true,
            [&none](Selector& s, AreaValidator const&) { s.RequestArea(QRect(-50, -40, 100, 80), none); }, None,
            QRect(), QRect()},
        {"rect, no default", false,
            [](Selector& s, AreaValidator const&) { s.RequestArea(QRect(-50, -40, 100, 80)); }, None, QRect(),
            QRect()},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        selector.SetDefaultAreaValidator({});
        selector.RequestArea(kBefore);
        ASSERT_EQ(selector.GetSelectedArea().rect, kBefore);

        std::vector<std::pair<QRect, QRect>> defaultCalls, explicitCalls;
        if (row.withDefault)
            selector.SetDefaultAreaValidator([&](QRect const& requested, QRect const& current) {
                defaultCalls.emplace_back(requested, current);
                return requested.translated(1, 1);
            });
        const AreaValidator explicitValidator = [&](QRect const& requested, QRect const& current) {
            explicitCalls.emplace_back(requested, current);
            return QRect(5, 5, 40, 40);
        };
        row.request(selector, explicitValidator);

        const auto& calls = row.used == Default ? defaultCalls : explicitCalls;
        EXPECT_EQ(defaultCalls.size(), row.used == Default ? 1u : 0u);
        EXPECT_EQ(explicitCalls.size(), row.used == Explicit ? 1u : 0u);
        if (row.used != None && calls.size() == 1) {
            EXPECT_EQ(calls[0].first, row.requested);
            EXPECT_EQ(calls[0].second, kBefore);
        }
        const Area area = selector.GetSelectedArea();
        if (row.result.isNull()) {
            EXPECT_TRUE(Desktop().contains(area.rect)) << area.rect.x() << "," << area.rect.y();
            EXPECT_EQ(area.rect.size(), QSize(100, 80));
        } else {
            EXPECT_EQ(area.rect, row.result);
        }
        EXPECT_TRUE(area.text.isEmpty());
        EXPECT_EQ(area.data, nullptr);
    }
}

TEST_F(SelectorService, ObserversOfBothListsHearEachChangeOnceAndMayLeaveDuringANotification)
{
    AreaRecorder first, second;
    KeyRecorder keys;
    selector.RegisterEventHandler(&first);
    selector.RegisterEventHandler(&first);
    selector.RegisterEventHandler(static_cast<ISelectorObserver*>(nullptr));
    selector.RegisterEventHandler(&second);
    selector.RegisterEventHandler(&keys);

    // The notification under way still reaches `second`; the next one does not.
    first.onSelected = [&] { selector.UnregisterEventHandler(&second); };
    selector.RequestArea(kBefore);
    ASSERT_EQ(first.selected.size(), 1u);
    EXPECT_EQ(first.selected[0].rect, kBefore);
    EXPECT_EQ(second.selected.size(), 1u);

    first.onSelected = [&] { selector.UnregisterEventHandler(&first); };
    selector.RequestArea(kBefore.translated(10, 0));
    EXPECT_EQ(first.selected.size(), 2u);
    EXPECT_EQ(second.selected.size(), 1u);

    // Nobody is left on the area list, so nothing is heard; the key list is separate.
    selector.RequestArea(kBefore.translated(20, 0));
    EXPECT_EQ(first.selected.size(), 2u);

    // A validator giving back the current area changes nothing and tells nobody.
    selector.RegisterEventHandler(&second);
    selector.RequestArea(QRect(0, 0, 10, 10), [](QRect const&, QRect const& current) { return current; });
    EXPECT_EQ(second.selected.size(), 1u);
    EXPECT_EQ(selector.GetSelectedArea().rect, kBefore.translated(20, 0));

    selector.SetVisible(true);
    ASSERT_TRUE(Exposed());
    Press(Qt::Key_A);
    EXPECT_EQ(keys.keys, std::vector<int>({Qt::Key_A}));
    selector.UnregisterEventHandler(&keys);
    selector.UnregisterEventHandler(static_cast<ISelectorKeyObserver*>(nullptr));
    Press(Qt::Key_B);
    EXPECT_EQ(keys.keys.size(), 1u);
    selector.UnregisterEventHandler(&second);
}

TEST_F(SelectorService, EscapeDuringASelectionRestoresThePreviousAreaAndReportsOnce)
{
    AreaRecorder observer;
    selector.RegisterEventHandler(&observer);
    selector.RequestArea(kBefore);
    std::vector<QRect> restored;
    selector.SetDefaultAreaValidator([&](QRect const& requested, QRect const&) {
        restored.push_back(requested);
        return requested;
    });

    selector.StartSelectArea(Recording());
    EXPECT_EQ(selector.GetSelectedArea(), Area());
    ASSERT_TRUE(Exposed());
    Press(Qt::Key_Escape);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_EQ(reports[0].area, Area());
    EXPECT_EQ(restored, std::vector<QRect>({kBefore}));
    EXPECT_EQ(selector.GetSelectedArea().rect, kBefore);
    ASSERT_FALSE(observer.selected.empty());
    EXPECT_EQ(observer.selected.back().rect, kBefore);
    EXPECT_FALSE(canvas->IsVisible());

    // The report was one-shot: later ends of selecting and requests reach nobody.
    Press(Qt::Key_Escape);
    selector.RequestArea(QRect(0, 0, 50, 50));
    selector.StartSelectArea({});
    ASSERT_TRUE(Exposed());
    Drag(QPoint(400, 300), QPoint(500, 400));
    EXPECT_EQ(selector.GetSelectedArea().rect, QRect(QPoint(400, 300), QPoint(500, 400)));
    EXPECT_EQ(reports.size(), 1u);
    selector.UnregisterEventHandler(&observer);
}

TEST_F(SelectorService, AFinishedDrawingReportsTheAreaOnce)
{
    AreaRecorder observer;
    selector.RegisterEventHandler(&observer);
    selector.RequestArea(kBefore);
    selector.StartSelectArea(Recording());
    ASSERT_TRUE(Exposed());
    Drag(QPoint(400, 300), QPoint(600, 450));

    const QRect drawn(QPoint(400, 300), QPoint(600, 450));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].ok);
    EXPECT_EQ(reports[0].area.rect, drawn);
    EXPECT_EQ(selector.GetSelectedArea().rect, drawn);
    ASSERT_FALSE(observer.temporary.empty());
    EXPECT_EQ(observer.temporary.back().rect, drawn);
    ASSERT_FALSE(observer.selected.empty());
    EXPECT_EQ(observer.selected.back().rect, drawn);

    // Moving the drawn area by its handle ends another adjustment, which no longer reports.
    Drag(drawn.center(), drawn.center() + QPoint(-30, -20));
    const QRect moved = selector.GetSelectedArea().rect;
    EXPECT_NE(moved, drawn);
    EXPECT_EQ(reports.size(), 1u);

    // Nor does the cancel of a later selection.
    selector.StartSelectArea({});
    ASSERT_TRUE(Exposed());
    Press(Qt::Key_Escape);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(selector.GetSelectedArea().rect, moved);
    selector.UnregisterEventHandler(&observer);
}

TEST_F(SelectorService, OnlyTheValueTwoOfTheSelectingModeAllowsDrawing)
{
    const struct
    {
        int mode;
        bool draws;
    } rows[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {6, true}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.mode);
        reports.clear();
        selector.SetSelectingMode(row.mode);
        selector.StartSelectArea(Recording());
        ASSERT_TRUE(Exposed());
        Drag(QPoint(100, 100), QPoint(300, 200));
        EXPECT_EQ(reports.size(), row.draws ? 1u : 0u);
        if (!row.draws)
            Press(Qt::Key_Escape); // still waiting for a drawing: end it
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].ok, row.draws);
        EXPECT_EQ(reports[0].area.rect, row.draws ? QRect(QPoint(100, 100), QPoint(300, 200)) : QRect());
    }
}

TEST_F(SelectorService, AClickOnAPickedWindowCompletesTheSelectionEvenWithoutDrawing)
{
    FixedPicker picker;
    picker.area = {QRect(50, 60, 120, 80), QStringLiteral("window"), std::make_shared<int>(7)};
    selector.SetPickingStrategy(&picker);
    selector.SetSelectingMode(0);
    selector.StartSelectArea(Recording());
    ASSERT_TRUE(Exposed());
    QTest::mouseMove(Window(), QPoint(100, 100));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(100, 100));

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].ok);
    // The picked area comes back whole, with its text and data.
    EXPECT_EQ(reports[0].area, picker.area);
    EXPECT_EQ(selector.GetSelectedArea(), picker.area);
}

TEST_F(SelectorService, ARestartedSelectionReportsToBothCallersAndACancelRestoresTheAreaFromBefore)
{
    selector.RequestArea(kBefore);
    std::vector<Report> earlier;
    selector.StartSelectArea([&](bool ok, Area const& area) { earlier.push_back({ok, area}); });
    selector.StartSelectArea(Recording());
    ASSERT_TRUE(Exposed());
    Press(Qt::Key_Escape);

    ASSERT_EQ(earlier.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(earlier[0].ok);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_EQ(selector.GetSelectedArea().rect, kBefore);

    // Each start made its own pair of connections, and both are gone now.
    selector.StartSelectArea({}); // no report wanted
    ASSERT_TRUE(Exposed());
    Drag(QPoint(400, 300), QPoint(500, 400));
    EXPECT_EQ(earlier.size(), 1u);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(selector.GetSelectedArea().rect, QRect(QPoint(400, 300), QPoint(500, 400)));
}

TEST_F(SelectorService, ThePositioningStrategyGetsTheNormalizedAreaBeforeRepaintsUntilItIsGone)
{
    auto strategy = std::make_shared<PositionRecorder>();
    selector.SetPositioningStrategy(strategy);
    selector.SetVisible(true);
    ASSERT_TRUE(Exposed());
    // A validator's rectangle is taken as it is, even turned inside out.
    const QRect inverted(QPoint(300, 250), QPoint(100, 100));
    selector.RequestArea(QRect(), [&](QRect const&, QRect const&) { return inverted; });
    KW_TRY_VERIFY(!strategy->contexts.empty() && strategy->contexts.back().area == inverted.normalized());
    ASSERT_FALSE(strategy->contexts.empty());
    EXPECT_EQ(strategy->contexts.back().canvas, canvas.get());
    EXPECT_EQ(selector.GetCanvas(), canvas.get());

    // Only a weak link is kept: the strategy dies with its owner and repaints go on.
    std::weak_ptr<PositionRecorder> watch = strategy;
    strategy.reset();
    EXPECT_TRUE(watch.expired());
    selector.RequestArea(kBefore);
    canvas->Update();
    QTest::qWait(50);
    EXPECT_EQ(selector.GetSelectedArea().rect, kBefore);
}

} // namespace
