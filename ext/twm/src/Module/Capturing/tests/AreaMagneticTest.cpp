#include "Module/Capturing/AreaMagnetic.h"
#include "Module/Capturing/AreaMagneticPlacement.h"
#include "Module/Capturing/UI/VideoPanel/tests/PanelFixture.h"
#include "Service/AreaSelector/ISelector.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <libApplication/ISettingsManager.h>
#include <libTWUtilCommon/WindowGeometry.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Vorlix::TW::Module::Capturing::AreaMagnetic;
using Vorlix::TW::Service::AreaSelector::Area;
using Vorlix::TW::Service::AreaSelector::ISelectorObserver;
namespace Detail = Vorlix::TW::Module::Capturing::Detail;
namespace Canvas = Vorlix::TW::Service::DesktopCanvas::Detail;

namespace {

char const* const KEY = "is_video_panel_magnetized";

class MemorySettings : public Vorlix::App::ISettingsManager
{
public:
    void SetBool(std::string const& key, bool value) override
    {
        bools[key] = value;
        writes.emplace_back(key, value);
    }
    void SetInt(std::string const&, int) override { }
    void SetString(std::string const&, std::string const&) override { }
    void SetVectorByte(std::string const&, std::vector<unsigned char> const&) override { }
    bool GetBool(std::string const& key, bool defaultValue) const override
    {
        auto const it = bools.find(key);
        return it == bools.end() ? defaultValue : it->second;
    }
    int GetInt(std::string const&, int defaultValue) const override { return defaultValue; }
    std::string GetString(std::string const&, std::string const& defaultValue) const override { return defaultValue; }
    std::vector<unsigned char> GetVectorByte(
        std::string const&, std::vector<unsigned char> const& defaultValue) const override
    {
        return defaultValue;
    }
    bool HasKey(std::string const& key) const override { return bools.count(key) != 0; }
    void Remove(std::string const& key) override { bools.erase(key); }

    std::map<std::string, bool> bools;
    std::vector<std::pair<std::string, bool>> writes;
};

// Holds an area and tells its observers when a test changes it.
class FakeSelector : public Vorlix::TW::Service::AreaSelector::ISelector
{
public:
    void SetVisible(bool) override { }
    void SetFreeze(bool, bool) override { }
    void SetBlinkingEnabled(bool) override { }
    void SetBlockMouseEvents(bool) override { }
    void SetSelectingMode(int) override { }
    void SetPickingStrategy(Vorlix::TW::Service::AreaSelector::IPickingStrategy*) override { }
    void StartSelectArea(Callback const&) override { }
    void SetDefaultAreaValidator(Vorlix::TW::Service::AreaSelector::AreaValidator const&) override { }
    void RequestArea(QRect const&) override { }
    void RequestAreaSize(QSize const&) override { }
    void RequestAreaShift(QPoint const&) override { }
    void RequestArea(QRect const&, Vorlix::TW::Service::AreaSelector::AreaValidator const&) override { }
    void RequestAreaSize(QSize const&, Vorlix::TW::Service::AreaSelector::AreaValidator const&) override { }
    void RequestAreaShift(QPoint const&, Vorlix::TW::Service::AreaSelector::AreaValidator const&) override { }
    Area GetSelectedArea() const override { return selected; }
    void SetPositioningStrategy(
        std::weak_ptr<Vorlix::TW::Service::AreaSelector::IPositioningStrategy> const&) override
    { }
    void AttachWidget(QWidget*) override { }
    void DetachWidget(QWidget*) override { }
    Vorlix::TW::Service::DesktopCanvas::Canvas* GetCanvas() override { return nullptr; }

    Vorlix::Core::EventHandlerList<ISelectorObserver>& Observers()
    {
        return Vorlix::Core::EventPublisher<ISelectorObserver>::m_eventHandlers;
    }

    void Select(QRect const& rect)
    {
        selected.rect = rect;
        Observers().PerformAll(&ISelectorObserver::OnSelectedAreaChanged, selected);
    }
    void Drag(QRect const& rect)
    {
        Observers().PerformAll(&ISelectorObserver::OnTemporaryAreaChanged, Area { rect, QString(), nullptr });
    }

    Area selected;
};

class LayoutGuard
{
public:
    explicit LayoutGuard(QVector<QRect> screens)
    {
        Canvas::ScreenLayout layout;
        layout.screens = std::move(screens);
        Canvas::SetScreenLayoutForTesting(layout);
    }
    ~LayoutGuard() { Canvas::SetScreenLayoutForTesting(std::nullopt); }
    LayoutGuard(LayoutGuard const&) = delete;
    LayoutGuard& operator=(LayoutGuard const&) = delete;
};

QRect const FULL_HD(0, 0, 1920, 1080);
QSize const PANEL(300, 200);

struct PlacementCase
{
    char const* what;
    QVector<QRect> screens;
    int reference;
    QRect area;
    std::optional<QPoint> expected;
};

TEST(AreaMagnetPlacement, RulesPickTheFirstPlaceThatStaysOnOneScreen)
{
    QVector<QRect> const two { FULL_HD, QRect(1920, 0, 1280, 720) };
    PlacementCase const cases[] = {
        { "room below: under the area, right edges aligned", { FULL_HD }, 0, QRect(100, 100, 400, 300),
            QPoint(200, 407) },
        { "whole screen: 7 px inside the lower right corner", { FULL_HD }, 0, FULL_HD, QPoint(1613, 873) },
        { "near the bottom: right of the area, bottoms aligned", { FULL_HD }, 0, QRect(100, 800, 800, 280),
            QPoint(907, 880) },
        { "no room right: left of the area", { FULL_HD }, 0, QRect(400, 800, 1400, 280), QPoint(93, 880) },
        { "no room beside: above, right edges aligned", { FULL_HD }, 0, QRect(100, 800, 1700, 280),
            QPoint(1500, 593) },
        { "past the right edge, room below: pushed left", { FULL_HD }, 0, QRect(1500, 100, 600, 400),
            QPoint(1612, 507) },
        { "a place at the desktop's origin counts", { QRect(0, 0, 1000, 400) }, 0, QRect(307, 0, 693, 200),
            QPoint(0, 0) },
        { "second screen covered: onto the first, left of the area", two, 1, QRect(1920, 0, 1280, 720),
            QPoint(1613, 520) },
        { "desktop covered: inside, lifted onto the shorter right screen", two, 0, QRect(0, 0, 3200, 1080),
            QPoint(2893, 512) },
        { "no screens: inside the corner anyway", {}, -1, QRect(0, 0, 640, 360), QPoint(333, 153) },
    };
    for (auto const& c : cases)
        EXPECT_EQ(Detail::LocatePanel(c.screens, c.reference, PANEL, c.area), c.expected) << c.what;
}

TEST(AreaMagnetPlacement, ReferenceScreenAndFrameCentring)
{
    QVector<QRect> const two { FULL_HD, QRect(1920, 0, 1280, 720) };
    EXPECT_EQ(Detail::ReferenceScreen(two, 0, QPoint(2000, 10), QRect(0, 0, 10, 10)), 1) << "frame corner first";
    EXPECT_EQ(Detail::ReferenceScreen(two, 0, QPoint(-500, -500), QRect(2000, 0, 10, 10)), 1) << "then the area";
    EXPECT_EQ(Detail::ReferenceScreen(two, 1, QPoint(-500, -500), QRect(1900, 0, 40, 10)), 1) << "then primary";
    EXPECT_EQ(Detail::ReferenceScreen({}, 0, QPoint(), QRect(0, 0, 10, 10)), -1);

    // The rules place the extended box; the window frame sits centred inside it.
    QRect const extended(0, 0, 310, 221);
    QRect const frame(5, 5, 300, 200);
    EXPECT_EQ(Detail::PanelTarget({ FULL_HD }, 0, extended, frame, FULL_HD),
        QPoint(1920 - 310 - 7, 1080 - 221 - 7) + QPoint(5, 11));
}

class AreaMagnetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.resize(PANEL);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        selector->selected.rect = QRect(100, 100, 400, 300);
    }

    // Where the magnet puts the panel beside this area on the injected screen.
    QPoint Beside(QRect const& area)
    {
        return Detail::PanelTarget({ FULL_HD }, 0, Vorlix::Tarnwell::GetExtendedWindowFrameGeometry(&panel),
            Vorlix::Tarnwell::GetWindowFrameGeometry(&panel), area);
    }

    // The selector's drags happen between a press and a release; the release lets go of the panel.
    void EndGesture() { QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    LayoutGuard layout { { FULL_HD } };
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<FakeSelector> selector = std::make_shared<FakeSelector>();
    QWidget panel;
};

TEST_F(AreaMagnetTest, AttachedPanelFollowsUntilDraggedAwayUnlessAPlacementIsPending)
{
    AreaMagnetic magnet(&panel, settings, selector);
    magnet.Update();
    QRect area = selector->selected.rect;
    ASSERT_EQ(panel.pos(), Beside(area));

    area.translate(10, 20);
    selector->Drag(area);
    EXPECT_EQ(panel.pos(), Beside(area)) << "near the area, the panel follows a drag";
    EndGesture();
    area.translate(0, 30);
    selector->Select(area);
    EXPECT_EQ(panel.pos(), Beside(area)) << "and a set area";

    QPoint const away = panel.pos() + QPoint(0, 400);
    panel.move(away);
    area.translate(5, 0);
    selector->Drag(area);
    selector->Select(area);
    EXPECT_EQ(panel.pos(), away) << "a panel dragged away stays";

    // Update places at once and keeps the next change placing, however far the panel is.
    magnet.Update();
    EXPECT_EQ(panel.pos(), Beside(area));
    panel.move(away);
    area.translate(5, 0);
    selector->Drag(area);
    EXPECT_EQ(panel.pos(), Beside(area)) << "the pending placement";
    EndGesture();
    panel.move(away);
    area.translate(5, 0);
    selector->Drag(area);
    EXPECT_EQ(panel.pos(), away) << "only the next change";
}

TEST_F(AreaMagnetTest, FortyPixelsDecideWhetherThePanelIsNear)
{
    AreaMagnetic magnet(&panel, settings, selector);
    magnet.SetRespectPreviousPosition(false);
    EXPECT_FALSE(magnet.IsRespectPreviousPosition());
    struct
    {
        int gap; // rows between the area's bottom edge and the top of the panel's client area
        bool follows;
    } const cases[] = { { 39, true }, { 40, false }, { 200, false } };
    for (auto const& c : cases)
    {
        QRect const area(100, 100, 400, 300);
        selector->selected.rect = area;
        QPoint const frameOffset = panel.mapToGlobal(QPoint(0, 0)) - panel.pos();
        QPoint const start = QPoint(area.left(), area.bottom() + 1 + c.gap) - frameOffset;
        panel.move(start);
        QRect const next = area.translated(10, 0);
        selector->Drag(next);
        EXPECT_EQ(panel.pos() != start, c.follows) << c.gap;
        EXPECT_EQ(panel.pos() == Beside(next), c.follows) << c.gap;
        EndGesture();
    }
}

TEST_F(AreaMagnetTest, PanelLastPlacedByTheMagnetKeepsFollowingFarAreas)
{
    AreaMagnetic magnet(&panel, settings, selector);
    magnet.Update();
    QRect const far(1200, 600, 300, 200);
    selector->Drag(far);
    EXPECT_EQ(panel.pos(), Beside(far)) << "standing where it was placed counts as attached";
    EndGesture();

    // A panel that merely starts at the origin was never placed.
    AreaMagnetic fresh(&panel, settings, selector);
    magnet.SetAreaSelector(nullptr);
    fresh.SetRespectPreviousPosition(true);
    panel.move(0, 0);
    selector->Drag(QRect(1200, 100, 300, 200));
    EXPECT_EQ(panel.pos(), QPoint(0, 0));
}

TEST_F(AreaMagnetTest, PressWhileAttachedHoldsThePanelForTheWholeGesture)
{
    AreaMagnetic magnet(&panel, settings, selector);
    magnet.SetRespectPreviousPosition(false);
    magnet.Update();

    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QPoint const away = panel.pos() + QPoint(0, 500);
    panel.move(away);
    QRect const far(1200, 100, 300, 200);
    selector->Drag(far);
    EXPECT_EQ(panel.pos(), Beside(far)) << "latched during the gesture";

    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    panel.move(away);
    selector->Drag(far.translated(-50, 0));
    EXPECT_EQ(panel.pos(), away) << "the release ends it";

    // A press while far from the selected area does not latch.
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    selector->Drag(far.translated(-100, 0));
    EXPECT_EQ(panel.pos(), away);
    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

TEST_F(AreaMagnetTest, HiddenPanelMovesOnlyForTheSetArea)
{
    AreaMagnetic magnet(&panel, settings, selector);
    magnet.Update();
    panel.hide();
    QPoint const before = panel.pos();
    QRect area = selector->selected.rect.translated(10, 10);
    selector->Drag(area);
    EXPECT_EQ(panel.pos(), before);
    selector->Select(area);
    EXPECT_EQ(panel.pos(), Beside(area));
}

TEST_F(AreaMagnetTest, SelectorSwapsAndLossesAreSafe)
{
    auto other = std::make_shared<FakeSelector>();
    other->selected.rect = QRect(800, 100, 300, 300);
    AreaMagnetic magnet(&panel, settings);
    magnet.Update(); // no selector yet: only the placement becomes pending
    selector->Drag(QRect(10, 10, 20, 20));
    magnet.SetAreaSelector(other);
    magnet.SetAreaSelector(selector);
    magnet.SetAreaSelector(other);
    ASSERT_NE(panel.pos(), Beside(other->selected.rect));
    other->Drag(other->selected.rect);
    EXPECT_EQ(panel.pos(), Beside(other->selected.rect)) << "the pending placement, from the current selector";
    QPoint const placed = panel.pos();
    selector->Drag(QRect(100, 500, 300, 300));
    EXPECT_EQ(panel.pos(), placed) << "the earlier selector was let go";

    other.reset();
    magnet.Update();
    EXPECT_EQ(panel.pos(), placed);
}

TEST_F(AreaMagnetTest, DestructionStoresWhetherThePanelWasAttached)
{
    struct
    {
        std::optional<bool> stored;
        QPoint panelAt;
        std::vector<std::pair<std::string, bool>> writes;
    } const cases[] = {
        { std::nullopt, QPoint(150, 150), {} },
        { std::nullopt, QPoint(1500, 900), { { KEY, false } } },
        { false, QPoint(150, 150), { { KEY, true } } },
        { false, QPoint(1500, 900), {} },
    };
    for (auto const& c : cases)
    {
        auto store = std::make_shared<MemorySettings>();
        if (c.stored)
            store->bools[KEY] = *c.stored;
        {
            AreaMagnetic magnet(&panel, store, selector);
            panel.move(c.panelAt);
        }
        EXPECT_EQ(store->writes, c.writes) << c.panelAt.x();
    }

    // Without the selector nothing is judged.
    auto store = std::make_shared<MemorySettings>();
    {
        auto gone = std::make_shared<FakeSelector>();
        AreaMagnetic magnet(&panel, store, gone);
        panel.move(1500, 900);
        gone.reset();
    }
    EXPECT_TRUE(store->writes.empty());
}

TEST(AreaMagnetPanel, ConfiguringPanelCoveringScreenSitsInsideItsLowerRightCorner)
{
    LayoutGuard layout { { FULL_HD } };
    VideoPanelTest::PanelParts parts;
    auto panel = parts.Make();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    auto selector = std::make_shared<FakeSelector>();
    selector->selected.rect = FULL_HD;
    {
        AreaMagnetic magnet(panel.get(), std::make_shared<MemorySettings>(), selector);
        magnet.Update();
    }
    QRect const frame = Vorlix::Tarnwell::GetWindowFrameGeometry(panel.get());
    EXPECT_EQ(frame.right(), FULL_HD.right() - 7);
    EXPECT_EQ(frame.bottom(), FULL_HD.bottom() - 7);

    panel.reset();
    selector->Drag(QRect(0, 0, 100, 100)); // the magnet is gone and the panel with it: nothing to reach
}

TEST(AreaMagnetPanel, PanelDestroyedFirstLeavesTheMagnetInert)
{
    LayoutGuard layout { { FULL_HD } };
    auto selector = std::make_shared<FakeSelector>();
    auto settings = std::make_shared<MemorySettings>();
    auto panel = std::make_unique<QWidget>();
    panel->show();
    AreaMagnetic magnet(panel.get(), settings, selector);
    panel.reset();
    magnet.Update();
    selector->Drag(QRect(0, 0, 100, 100));
    selector->Select(QRect(0, 0, 100, 100));
    EXPECT_TRUE(settings->writes.empty());
}

} // namespace
