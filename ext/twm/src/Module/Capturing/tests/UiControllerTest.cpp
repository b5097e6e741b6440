#include "FakeControllerFactory.h"
#include "FakeLookAndFeel.h"

#include <Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h>
#include <Module/Capturing/UI/Controller/Controller.h>
#include <Module/Capturing/UI/Controller/IControllerFactory.h>
#include <Module/Capturing/UI/CountdownWindow/CountdownWindow.h>
#include <Module/Capturing/UI/Menu/CaptureModuleActions.h>
#include <Module/Capturing/UI/Menu/VideoPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoPanelTrayMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelTrayMenu.h>
#include <Module/Capturing/UI/VideoPanel/VideoPanel.h>
#include <Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h>
#include <Service/AreaSelector/UI/InfoLabel.h>

#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>

#include <libApplication/CustomizationManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWApp/IStatisticsManager.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/ProductSettings.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace CapturingUi = Vorlix::TW::Module::Capturing::UI;
using CapturingUi::Controller;
using Vorlix::TW::UI::ActionsController::ActionsController;

using CapturingTest::FakeLookAndFeel;

namespace {

class RecordingStatistics : public Vorlix::Tarnwell::Tracking::IStatisticsManager
{
public:
    void RegisterWidget(QWidget* widget) override { widgets.push_back(widget); }
    std::vector<QWidget*> widgets;
};

using FakeFactory = CapturingTest::FakeControllerFactory;

// Each route a state supplies is a connection to one of these; a trigger counts how many are live.
struct Routes
{
    int configuring = 0;
    int configuringHotkeys = 0;
    int capturing = 0;
    int capturingHotkeys = 0;
    bool operator==(const Routes& other) const
    {
        return configuring == other.configuring && configuringHotkeys == other.configuringHotkeys
            && capturing == other.capturing && capturingHotkeys == other.capturingHotkeys;
    }
};

void PrintTo(const Routes& routes, std::ostream* out)
{
    *out << "{" << routes.configuring << ", " << routes.configuringHotkeys << ", " << routes.capturing << ", "
         << routes.capturingHotkeys << "}";
}

// Whose menu is installed: none, the configuring panel's or the recording panel's.
enum class Side {
    None,
    Panel,
    Record,
};

// What a user can see and use of the menus after a state change.
struct Look
{
    bool pauseEnabled, pauseVisible, resumeEnabled, resumeVisible, hideItselfEnabled, configuringOnlyEnabled;
    bool trayEnabled;
    Side trayMenu;
    Side dockMenu;
    bool panelBarEnabled, recordBarEnabled;
    bool operator==(const Look& o) const
    {
        return pauseEnabled == o.pauseEnabled && pauseVisible == o.pauseVisible && resumeEnabled == o.resumeEnabled
            && resumeVisible == o.resumeVisible && hideItselfEnabled == o.hideItselfEnabled
            && configuringOnlyEnabled == o.configuringOnlyEnabled && trayEnabled == o.trayEnabled
            && trayMenu == o.trayMenu && dockMenu == o.dockMenu && panelBarEnabled == o.panelBarEnabled
            && recordBarEnabled == o.recordBarEnabled;
    }
};

void PrintTo(const Look& l, std::ostream* out)
{
    *out << "pause " << l.pauseEnabled << l.pauseVisible << " resume " << l.resumeEnabled << l.resumeVisible << " hide "
         << l.hideItselfEnabled << " configuring-only " << l.configuringOnlyEnabled << " tray " << l.trayEnabled
         << " tray menu " << int(l.trayMenu) << " dock " << int(l.dockMenu) << " bars " << l.panelBarEnabled
         << l.recordBarEnabled;
}

class UiController : public ::testing::Test
{
protected:
    ~UiController() override
    {
        controller.reset();
        // Windows and tray menus go through the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void MakeController()
    {
        controller = std::make_unique<Controller>(factory, statistics);
        controller->SetConnectOnActivateConfiguring(Route(configuringRoute, &Routes::configuring));
        controller->SetConnectsGlobalHokeysOnConfiguring(Route(configuringHotkeyRoute, &Routes::configuringHotkeys));
        controller->SetConnectOnActivateCapturing(Route(capturingRoute, &Routes::capturing));
        controller->SetConnectsGlobalHokeysOnCapturing(Route(capturingHotkeyRoute, &Routes::capturingHotkeys));
    }

    Controller::Connect Route(QAction& source, int Routes::*counter)
    {
        return [this, &source, counter] {
            return QObject::connect(&source, &QAction::triggered, [this, counter] { ++(fired.*counter); });
        };
    }

    Routes LiveRoutes()
    {
        fired = {};
        for (QAction* source : {&configuringRoute, &configuringHotkeyRoute, &capturingRoute, &capturingHotkeyRoute})
            source->trigger();
        return fired;
    }

    void Apply(const std::vector<int>& states)
    {
        for (int state : states)
            controller->SetState(Controller::State {state});
    }

    QAction* action(const char* id) const { return factory->actions->GetActionById(QString::fromLatin1(id)); }

    // A hidden action reports itself disabled; whether it was switched off shows once it is visible again.
    static bool EnabledWhenShown(QAction* action)
    {
        if (action->isVisible())
            return action->isEnabled();
        action->setVisible(true);
        const bool enabled = action->isEnabled();
        action->setVisible(false);
        return enabled;
    }

    Look Current() const
    {
        bool configuringOnly = true;
        for (const char* id : {"ActionCheckForUpdates", "ActionPreferences", "ActionSelectCaptureArea",
                 "ActionSchedulerPreferences", "ActionOpenCapturedFile", "ActionOpenLibraryFiles"})
            configuringOnly = configuringOnly && action(id)->isEnabled();
        const auto side = [](QMenu* menu, QMenu* panel, QMenu* record) {
            return menu && menu == panel ? Side::Panel : menu && menu == record ? Side::Record : Side::None;
        };
        QAction* pause = action("ActionPauseRecord");
        QAction* resume = action("ActionResumeRecord");
        return Look {EnabledWhenShown(pause), pause->isVisible(), EnabledWhenShown(resume), resume->isVisible(),
            action("ActionHideItself")->isEnabled(), configuringOnly, factory->trayIcon->IsEnabled(),
            side(factory->trayIcon->GetTrayMenu(), factory->panelTray->GetMenuData(),
                factory->recordTray->GetMenuData()),
            side(factory->dockMenu->GetDockMenu(), factory->panelDock->GetMenuData(),
                factory->recordDock->GetMenuData()),
            factory->panelBar->isEnabled(), factory->recordBar->isEnabled()};
    }

    std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
    std::shared_ptr<RecordingStatistics> statistics = std::make_shared<RecordingStatistics>();
    std::unique_ptr<Controller> controller;
    QAction configuringRoute, configuringHotkeyRoute, capturingRoute, capturingHotkeyRoute;
    Routes fired;
};

TEST_F(UiController, EachStateLeavesOneConnectionPerRouteOfTheActiveSide)
{
    const struct
    {
        std::vector<int> states;
        Routes live;
    } cases[] = {
        {{}, {0, 0, 0, 0}},
        {{9, 5}, {0, 0, 1, 1}},
        {{5, 5}, {0, 0, 1, 1}},
        {{1, 1}, {1, 1, 0, 0}},
        {{1, 6}, {1, 1, 0, 0}},
        {{1, 5, 6}, {1, 1, 0, 0}},
        {{1, 9}, {0, 0, 0, 0}},
        {{1, 5, 9}, {0, 0, 0, 0}},
        {{5, 2, 3, 2}, {0, 0, 1, 1}},
        {{1, 0, 4, 7, 8}, {1, 1, 0, 0}},
        {{5, 10, -1}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.states));
        MakeController();
        Apply(c.states);
        EXPECT_EQ(LiveRoutes(), c.live);
        controller.reset();
        EXPECT_EQ(LiveRoutes(), (Routes {})) << "the controller's routes outlive it";
    }
}

TEST_F(UiController, StatesSwitchActionsMenusTrayAndDock)
{
    using S = Side;
    // pause(en, vis), resume(en, vis), hide-itself, configuring-only, tray on, tray menu, dock, bars(panel, record)
    const Look ready {false, true, true, false, true, true, true, S::Panel, S::Panel, true, true};
    const Look recording {true, true, true, false, false, false, true, S::Record, S::Record, true, true};
    const struct
    {
        std::vector<int> states;
        Look look;
    } cases[] = {
        {{1}, ready},
        {{5, 6}, ready},
        {{5}, recording},
        {{1, 9, 5}, recording},
        {{1, 9}, {false, true, true, false, false, false, false, S::Record, S::None, true, false}},
        {{5, 2}, {true, false, true, true, false, false, true, S::Record, S::Record, true, true}},
        // Nothing switches Resume off: hidden again, it stays usable for the next pause.
        {{5, 2, 3}, {true, true, true, false, false, false, true, S::Record, S::Record, true, true}},
        {{5, 2, 6}, {false, true, true, false, true, true, true, S::Panel, S::Panel, true, true}},
        // Area selection switches the configuring menus off and back on, keeping the tray's menu.
        {{1, 7}, {false, true, true, false, true, true, false, S::Panel, S::None, false, true}},
        {{1, 7, 8}, ready},
        {{5, 7}, {true, true, true, false, false, false, false, S::Record, S::None, false, true}},
        {{5, 7, 8}, {true, true, true, false, false, false, true, S::Record, S::Panel, true, true}},
        {{5, 0}, {true, true, true, false, false, false, false, S::Record, S::None, false, true}},
        {{1, 4}, {false, true, true, false, true, true, false, S::Panel, S::None, false, true}},
        // The recording set leaves the configuring bar as state 4 left it.
        {{1, 4, 5}, {true, true, true, false, false, false, true, S::Record, S::Record, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.states));
        factory = std::make_shared<FakeFactory>();
        MakeController();
        Apply(c.states);
        EXPECT_EQ(Current(), c.look);
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UiController, TheWindowOnTopShowsTheMenusOfTheInstalledSet)
{
    const struct
    {
        std::vector<int> states;
        Side shown;
    } cases[] = {
        {{1}, Side::Panel},
        {{5}, Side::Record},
        {{9}, Side::Record},
        {{5, 7}, Side::Panel},
        {{9, 5, 6}, Side::Panel},
        {{1, 2, 3}, Side::Panel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.states));
        factory = std::make_shared<FakeFactory>();
        QMainWindow window;
        factory->parents->PushParent(&window);
        MakeController();
        Apply(c.states);
        QList<QAction*> expected;
        for (QMenu* menu :
            (c.shown == Side::Panel ? factory->panelBar->GetMenuData() : factory->recordBar->GetMenuData()))
            expected << menu->menuAction();
        EXPECT_EQ(window.menuBar()->actions(), expected);
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UiController, StatesWithoutSuppliedRoutesConnectNothing)
{
    controller = std::make_unique<Controller>(factory, statistics);
    for (int state : {1, 5, 6, 9})
        EXPECT_NO_THROW(controller->SetState(Controller::State {state})) << state;
    EXPECT_EQ(LiveRoutes(), (Routes {}));
}

TEST_F(UiController, OutOfRangeStatesChangeNothing)
{
    MakeController();
    for (const std::vector<int>& before : {std::vector<int> {1}, {5}, {9}, {5, 2}, {1, 7}}) {
        Apply(before);
        const Look look = Current();
        const Routes live = LiveRoutes();
        for (int state : {10, -1, 42}) {
            SCOPED_TRACE(::testing::PrintToString(before) + " then " + std::to_string(state));
            controller->SetState(Controller::State {state});
            EXPECT_EQ(Current(), look);
            EXPECT_EQ(LiveRoutes(), live);
        }
    }
}

TEST_F(UiController, RegistersItsFourWindowsAndHandsThemOut)
{
    MakeController();
    ASSERT_EQ(factory->created, 5);
    EXPECT_EQ(statistics->widgets,
        (std::vector<QWidget*> {controller->GetVideoPanel(), controller->GetVideoRecordPanel(),
            controller->GetCaptureControlPanel(), controller->GetCountdownWindow()}));
    EXPECT_NE(controller->GetAreaInfoPanel(), nullptr);
    for (QWidget* window : statistics->widgets)
        EXPECT_NE(window, nullptr);
}

// A screen reader names every button, box and slider of the module's windows, in both looks of a recording.
TEST_F(UiController, EveryControlOfTheRecorderWindowsHasAName)
{
    MakeController();
    struct Look
    {
        const char* name;
        std::function<void()> apply;
    };
    const Look looks[] = {
        {"recording", [this] { controller->GetCaptureControlPanel()->SetMode(CapturingUi::CaptureControlPanel::Mode::Capturing); }},
        {"paused",
            [this] {
                controller->GetVideoRecordPanel()->SetModePaused();
                controller->GetCaptureControlPanel()->SetMode(CapturingUi::CaptureControlPanel::Mode::Paused);
            }},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        look.apply();
        int controls = 0;
        for (QWidget* window : std::initializer_list<QWidget*> {controller->GetVideoPanel(),
                 controller->GetVideoRecordPanel(), controller->GetCaptureControlPanel()}) {
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                // Qt's own helpers (the menu bar's overflow button) are not the window's controls.
                if (widget->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QAbstractSlider*>(widget)
                    && !qobject_cast<QComboBox*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget))
                    continue;
                ++controls;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
                ASSERT_NE(accessible, nullptr);
                EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                    << window->objectName().toStdString() << " " << widget->objectName().toStdString();
            }
        }
        // The configuring panel's thirteen, the recording panel's three and the control bar's four.
        EXPECT_EQ(controls, 20);
    }
    // The pause button says what it does now.
    auto* pauseResume = controller->GetVideoRecordPanel()->findChild<QWidget*>("pauseResumeButton");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(pauseResume)->text(QAccessible::Name), QStringLiteral("Resume"));
}

TEST_F(UiController, AMissingWindowIsReportedAsNullAndSkipped)
{
    factory->withoutCountdown = true;
    MakeController();
    ASSERT_EQ(statistics->widgets.size(), 4u);
    EXPECT_EQ(statistics->widgets[3], nullptr);
    EXPECT_EQ(controller->GetCountdownWindow(), nullptr);
    controller->StartCountdonw(QPoint(10, 10));
}

TEST_F(UiController, ANullStatisticsManagerBuildsNothing)
{
    try {
        Controller broken(factory, nullptr);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u) << error.what();
    }
    EXPECT_EQ(factory->created, 0);
}

TEST_F(UiController, StartsTheCountdownWindow)
{
    MakeController();
    factory->uiSettings->SetShowCountdownWindow(false);
    QSignalSpy started(controller->GetCountdownWindow(), &CapturingUi::CountdownWindow::Started);
    QSignalSpy timeout(controller->GetCountdownWindow(), &CapturingUi::CountdownWindow::Timeout);
    controller->StartCountdonw(QPoint(5, 5));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(timeout.count(), 1);
}

TEST_F(UiController, DestructionHidesThePanelsAndDeletesTheWindowsThatRemain)
{
    MakeController();
    QPointer<QWidget> panel = controller->GetVideoPanel();
    QPointer<QWidget> recordPanel = controller->GetVideoRecordPanel();
    QPointer<QWidget> controlPanel = controller->GetCaptureControlPanel();
    QPointer<QWidget> infoPanel = controller->GetAreaInfoPanel();
    panel->show();
    recordPanel->show();
    delete controller->GetCountdownWindow();
    EXPECT_EQ(controller->GetCountdownWindow(), nullptr);

    controller.reset();
    ASSERT_TRUE(panel && recordPanel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(recordPanel->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(recordPanel);
    EXPECT_FALSE(controlPanel);
    EXPECT_FALSE(infoPanel);
}

} // namespace
