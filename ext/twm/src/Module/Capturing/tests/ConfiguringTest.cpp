#include "ConfiguringTestFixture.h"

#include <Module/Capturing/Context.h>

#include <corebase/BoolLock.h>
#include <libTWHotkey/GlobalHotkey.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <testsupport/LogLines.h>
#include <testsupport/Wait.h>
#include <timekit/SystemClock.h>

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace ConfiguringTest;
using Area = Capturing::Preset::Area;
using Vorlix::Tarnwell::TypeRecordKeystrokes;
namespace CommonAction = Vorlix::TW::UI::Action;
namespace ModuleAction = Vorlix::TW::Module::Capturing::UI::Action;

namespace {

using Configuring = ConfiguringFixture;

const std::string kLockWarning
    = "void Vorlix::TW::Module::Capturing::Configuring::Impl::StartCapture(): SEMAPHORE ALREADY LOCKED";

} // namespace

TEST_F(Configuring, ANullActionsControllerBuildsNothing)
{
    Vorlix::BoolLock lock;
    Capturing::Context context;
    context.captureSchedulerSettings = kit.schedulerSettings;
    context.uiSettings = kit.uiSettings;
    context.settingsManager = kit.settings;
    try {
        Capturing::Configuring configuring(&context, nullptr, lock);
        FAIL() << "built without an actions controller";
    } catch (std::logic_error const& error) {
        EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u) << error.what();
    }
}

TEST_F(Configuring, AShownConfigurationPutsTheAreaOnTheDesktop)
{
    struct Case
    {
        const char* what;
        QVector<QRect> screens;
        int primary;
        QRect requested;
        QRect expected;
    } const cases[] = {
        {"never recorded: 640x360 in the middle of the primary", {QRect(0, 0, 1920, 1080)}, 0, QRect(),
            QRect(640, 360, 640, 360)},
        {"never recorded, primary on the right", {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}, 1, QRect(),
            QRect(2240, 332, 640, 360)},
        {"inside the screen", {QRect(0, 0, 1920, 1080)}, 0, QRect(100, 50, 640, 360), QRect(100, 50, 640, 360)},
        {"across two screens", {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}, 0, QRect(1800, 100, 400, 300),
            QRect(1800, 100, 400, 300)},
        {"over the right edge", {QRect(0, 0, 1920, 1080)}, 0, QRect(1700, 100, 640, 360), QRect(640, 360, 640, 360)},
        {"off to the left of a primary on the right", {QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)}, 1,
            QRect(-1400, 0, 640, 360), QRect(640, 360, 640, 360)},
        {"larger than the primary", {QRect(0, 0, 1920, 1080)}, 0, QRect(0, 0, 2500, 1200), QRect(0, 0, 1920, 1080)},
    };
    Link();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SetLayout(c.screens, c.primary);
        EXPECT_TRUE(state->ActivatePreset(*MakePreset(Area::UseRect, c.requested)));
        EXPECT_EQ(selector->GetSelectedArea().rect, c.expected);
        EXPECT_TRUE(MenusEnabled());
        EXPECT_TRUE(selector->visible);
        EXPECT_FALSE(selector->frozen);
        EXPECT_TRUE(Panel()->isVisible());
        EXPECT_TRUE(controller->GetAreaInfoPanel()->isVisible());
        EXPECT_EQ(kit.parents->GetParent(), Panel());
    }
}

TEST_F(Configuring, TheHiddenConfigurationIsReadyButShowsNothingUntilAskedFor)
{
    Link();
    EXPECT_TRUE(state->ActivatePreset(*MakePreset(Area::UseRect, QRect(100, 50, 640, 360), true)));
    EXPECT_TRUE(MenusEnabled());
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(selector->visible);
    EXPECT_EQ(selector->GetSelectedArea().rect, QRect(100, 50, 640, 360));

    Action(CommonAction::ACTION_SHOW_ACTIVE_WINDOW)->trigger();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(selector->visible);
}

TEST_F(Configuring, APresetWithoutAreaOrSelectionIsRefused)
{
    LinkAndShow();
    EXPECT_FALSE(state->ActivatePreset(*MakePreset(Area::PromptBeforeSelection)));
    EXPECT_FALSE(MenusEnabled());
}

TEST_F(Configuring, ARegionPresetShowsThePanelOnceTheUserHasChosen)
{
    struct Case
    {
        const char* what;
        int flags;
        bool ok;
        bool quit;
        bool panelShown;
        std::vector<std::string> calls;
        int errors;
    } const cases[] = {
        {"chosen", Area::SelectRegion, true, false, true, {"EndB", "EndA", "BeginC", "EndC"}, 0},
        {"chosen after the prompt", Area::SelectRegion | Area::PromptBeforeSelection, true, false, true,
            {"BeginB", "BeginA", "EndB", "EndA", "BeginC", "EndC"}, 0},
        {"cancelled, quit refused", Area::SelectRegion, false, false, false, {}, 1},
        {"cancelled, quitting", Area::SelectRegion | Area::PromptBeforeSelection, false, true, false,
            {"BeginB", "BeginA"}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Link();
        Panel()->hide();
        stimuli->calls.clear();
        handler.closeAnswer = c.quit;
        handler.closeRequests = 0;
        Klipwerk::Test::LogLines log;

        EXPECT_TRUE(state->ActivatePreset(*MakePreset(c.flags)));
        EXPECT_TRUE(selector->visible);
        EXPECT_FALSE(selector->frozen);
        selector->Finish(c.ok);

        EXPECT_EQ(Panel()->isVisible(), c.panelShown);
        EXPECT_EQ(MenusEnabled(), c.ok);
        EXPECT_EQ(stimuli->calls, c.calls);
        EXPECT_EQ(handler.closeRequests, c.ok ? 0 : 1);
        EXPECT_EQ(
            log.count(google::GLOG_ERROR, "We can't select area or quit from capturing module. So what do we do now?"),
            c.errors);
        state.reset();
    }
}

TEST_F(Configuring, SelectingAnAreaHidesThePanelUntilTheSelectionEnds)
{
    LinkAndShow();
    emit Panel()->SelectAreaPushed();
    EXPECT_FALSE(MenusEnabled());
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(kit.parents->GetParent(), nullptr);
    EXPECT_EQ(selector->selections, 1);
    // The selection runs on a visible, live selector.
    EXPECT_TRUE(selector->visible);
    EXPECT_FALSE(selector->frozen);
    EXPECT_EQ(stimuli->calls, (std::vector<std::string> {"BeginB", "BeginA"}));

    selector->Finish(false);
    EXPECT_TRUE(MenusEnabled());
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(kit.parents->GetParent(), Panel());
    EXPECT_TRUE(selector->visible);
    EXPECT_FALSE(selector->frozen);
    EXPECT_EQ(stimuli->calls, (std::vector<std::string> {"BeginB", "BeginA", "EndB", "EndA", "BeginC", "EndC"}));

    // The menu action takes the same road.
    Action(ModuleAction::ACTION_SELECT_CAPTURE_AREA)->trigger();
    EXPECT_EQ(selector->selections, 2);
    EXPECT_FALSE(Panel()->isVisible());
    selector->Finish(true);
    EXPECT_TRUE(Panel()->isVisible());
}

TEST_F(Configuring, TheKeystrokeActionsAreOneThreeWayOption)
{
    struct Case
    {
        TypeRecordKeystrokes stored;
        const char* triggered;
        TypeRecordKeystrokes expected;
        bool hotkeysChecked, keystrokesChecked;
    } const cases[] = {
        {TypeRecordKeystrokes::All, ModuleAction::ACTION_RECORD_HOTKEYS, TypeRecordKeystrokes::HotkeysOnly, true,
            false},
        {TypeRecordKeystrokes::HotkeysOnly, ModuleAction::ACTION_RECORD_HOTKEYS, TypeRecordKeystrokes::None, false,
            false},
        {TypeRecordKeystrokes::None, ModuleAction::ACTION_RECORD_KEYSTROKES, TypeRecordKeystrokes::All, false, true},
        {TypeRecordKeystrokes::HotkeysOnly, ModuleAction::ACTION_RECORD_KEYSTROKES, TypeRecordKeystrokes::All, false,
            true},
        {TypeRecordKeystrokes::All, ModuleAction::ACTION_RECORD_KEYSTROKES, TypeRecordKeystrokes::None, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.triggered) + " from " + std::to_string(int(c.stored)));
        Keyboard().SetTypeRecordKeystrokes(c.stored);
        LinkAndShow();
        // The menu shows the stored choice from the start.
        EXPECT_EQ(
            Action(ModuleAction::ACTION_RECORD_HOTKEYS)->isChecked(), c.stored == TypeRecordKeystrokes::HotkeysOnly);
        EXPECT_EQ(Action(ModuleAction::ACTION_RECORD_KEYSTROKES)->isChecked(), c.stored == TypeRecordKeystrokes::All);

        Action(c.triggered)->trigger();
        EXPECT_EQ(Keyboard().GetTypeRecordKeystrokes(), c.expected);
        EXPECT_EQ(Action(ModuleAction::ACTION_RECORD_HOTKEYS)->isChecked(), c.hotkeysChecked);
        EXPECT_EQ(Action(ModuleAction::ACTION_RECORD_KEYSTROKES)->isChecked(), c.keystrokesChecked);
        state.reset();
    }

    // A change made elsewhere (the settings dialog) shows in the menu.
    LinkAndShow();
    Keyboard().SetTypeRecordKeystrokes(TypeRecordKeystrokes::HotkeysOnly);
    EXPECT_TRUE(Action(ModuleAction::ACTION_RECORD_HOTKEYS)->isChecked());
    EXPECT_FALSE(Action(ModuleAction::ACTION_RECORD_KEYSTROKES)->isChecked());
}

TEST_F(Configuring, CursorActionsAndSettingsFollowEachOther)
{
    using Cursor_ = Vorlix::Tarnwell::CaptureCursorSettings;
    struct Case
    {
        const char* action;
        bool (Cursor_::*get)() const;
        void (Cursor_::*set)(bool);
    } const cases[] = {
        {ModuleAction::ACTION_SHOW_CURSOR, &Cursor_::IsCursorEnabled, &Cursor_::SetCursorEnabled},
        {ModuleAction::ACTION_USE_MOUSE_CLICK_SOUND, &Cursor_::IsUseClickSoundsEnabled, &Cursor_::SetUseClickSounds},
        {ModuleAction::ACTION_HIGHLIGHT_CLICKS, &Cursor_::IsClicksHighlightEnabled,
            &Cursor_::SetClicksHighlightEnabled},
        {ModuleAction::ACTION_HIGHLIGHT_CURSOR, &Cursor_::IsCursorHighlightEnabled,
            &Cursor_::SetCursorHighlightEnabled},
    };
    for (Case const& c : cases)
        (Cursor().*c.set)(true);
    LinkAndShow();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = Action(c.action);
        EXPECT_TRUE(action->isChecked());

        action->trigger();
        EXPECT_FALSE((Cursor().*c.get)());

        // The settings' change checks the action without triggering it again.
        QSignalSpy triggered(action, &QAction::triggered);
        (Cursor().*c.set)(true);
        EXPECT_TRUE(action->isChecked());
        EXPECT_EQ(triggered.count(), 0);
    }
}

TEST_F(Configuring, RecordPressedTwiceActivatesTheStartPresetOnce)
{
    struct Road
    {
        const char* what;
        std::function<void()> press;
    } const roads[] = {
        {"record button", [this]() { emit Panel()->StartCapturePushed(); }},
        {"menu action", [this]() { Action(CommonAction::ACTION_START_RECORD)->trigger(); }},
        {"hotkey", [this]() { Press(Vorlix::TW::Hotkey::CAPTURE_START_STOP); }},
    };
    for (Road const& road : roads) {
        SCOPED_TRACE(road.what);
        startPreset->activations = 0;
        LinkAndShow();
        Klipwerk::Test::LogLines log;

        road.press();
        road.press();

        EXPECT_EQ(startPreset->activations, 1);
        EXPECT_EQ(log.count(google::GLOG_WARNING, kLockWarning), 1);
        EXPECT_FALSE(selector->visible);
        EXPECT_TRUE(selector->frozen);
        // The next activation of the module starts afresh.
        state.reset();
        EXPECT_EQ(stimuli->calls.back(), "Clear");
    }
    LinkAndShow();
    emit Panel()->StartCapturePushed();
    EXPECT_EQ(startPreset->activations, 2);
}

TEST_F(Configuring, AStartPresetThatDoesNotRunGivesTheLockAndThePanelBack)
{
    LinkAndShow();
    startPreset->answer = false;
    Klipwerk::Test::LogLines log;

    emit Panel()->StartCapturePushed();
    EXPECT_EQ(startPreset->activations, 1);
    EXPECT_TRUE(MenusEnabled());
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(selector->visible);
    EXPECT_FALSE(selector->frozen);

    startPreset->answer = true;
    emit Panel()->StartCapturePushed();
    EXPECT_EQ(startPreset->activations, 2);
    EXPECT_EQ(log.count(google::GLOG_WARNING, kLockWarning), 0);
}

TEST_F(Configuring, AStateEndedWhileItsPresetRunsIsLeftAlone)
{
    LinkAndShow();
    // The module goes away while the recording is being handed over: nothing may touch the old state.
    startPreset->onActivate = [this]() {
        state.reset();
        return false;
    };
    emit Panel()->StartCapturePushed();
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(startPreset->activations, 1);
}

TEST_F(Configuring, PanelSignalsReachTheSelectorAndTheHandler)
{
    LinkAndShow();
    emit Panel()->RequestAreaChange(QRect(10, 20, 300, 200));
    emit Panel()->RequestAreaSize(QSize(320, 240));
    emit Panel()->RequestAreaShift(QPoint(5, -5));
    EXPECT_EQ(selector->requests, (std::vector<QRect> {QRect(10, 20, 300, 200)}));
    EXPECT_EQ(selector->sizes, (std::vector<QSize> {QSize(320, 240)}));
    EXPECT_EQ(selector->shifts, (std::vector<QPoint> {QPoint(5, -5)}));

    emit Panel()->StateChanged(Qt::WindowMinimized);
    EXPECT_FALSE(selector->visible);
    emit Panel()->StateChanged(Qt::WindowNoState);
    EXPECT_TRUE(selector->visible);

    emit Panel()->CameraSettingsPushed();
    emit Panel()->TimerSettingsPushed();
    EXPECT_EQ(handler.pages, (std::vector<int> {2, 0}));
}

TEST_F(Configuring, ClosingThePanelAsksTheHandlerAndKeepsTheAreaWhenRefused)
{
    LinkAndShow();
    handler.closeAnswer = false;
    emit Panel()->CloseRequest();
    EXPECT_EQ(handler.closeRequests, 1);
    EXPECT_TRUE(selector->visible);
    EXPECT_FALSE(selector->frozen);

    handler.closeAnswer = true;
    emit Panel()->CloseRequest();
    EXPECT_EQ(handler.closeRequests, 2);
    EXPECT_FALSE(selector->visible);
    EXPECT_TRUE(selector->frozen);

    Action(CommonAction::ACTION_QUIT)->trigger();
    EXPECT_EQ(handler.closeRequests, 3);
}

TEST_F(Configuring, RoutesAndHotkeysWorkOnlyWhileConfiguringIsActive)
{
    Link();
    // Before the panel is ready nothing is connected.
    Action(CommonAction::ACTION_START_RECORD)->trigger();
    Press(Vorlix::TW::Hotkey::CAPTURE_START_STOP);
    EXPECT_EQ(startPreset->activations, 0);

    ASSERT_TRUE(state->ActivatePreset(*MakePreset(Area::UseRect, QRect(100, 50, 640, 360))));
    Press(Vorlix::TW::Hotkey::CAPTURE_PAUSE_RESUME);
    Press(Vorlix::TW::Hotkey::SHOW_HIDE_OVERLAYS);
    EXPECT_EQ(startPreset->activations, 0);
    Press(Vorlix::TW::Hotkey::CAPTURE_START_STOP);
    EXPECT_EQ(startPreset->activations, 1);

    // A recording takes the routes over.
    controller->SetState(CapturingUi::Controller::State {CapturingUi::Controller::State::CaptureStarted});
    state.reset();
    Press(Vorlix::TW::Hotkey::CAPTURE_START_STOP);
    Action(CommonAction::ACTION_START_RECORD)->trigger();
    EXPECT_EQ(startPreset->activations, 1);
}

TEST_F(Configuring, AHotkeyAfterTheStateIsGoneIsDropped)
{
    LinkAndShow();
    // The module releases the state while the controller still holds its hotkey connection.
    state.reset();
    Press(Vorlix::TW::Hotkey::CAPTURE_START_STOP);
    Press(Vorlix::TW::Hotkey::TAKE_SCREENSHOT);
    EXPECT_EQ(startPreset->activations, 0);
}

TEST_F(Configuring, DestructionReleasesTheLockTheParentAndTheArea)
{
    LinkAndShow();
    emit Panel()->StartCapturePushed();
    EXPECT_EQ(kit.parents->GetParent(), Panel());
    selector->SetFreeze(false, false);
    selector->SetVisible(true);
    stimuli->calls.clear();

    state.reset();
    EXPECT_EQ(stimuli->calls, (std::vector<std::string> {"Clear"}));
    EXPECT_EQ(kit.parents->GetParent(), nullptr);
    EXPECT_FALSE(selector->visible);
    EXPECT_TRUE(selector->frozen);
    // Another configuring state of the same factory may start a recording again.
    LinkAndShow();
    emit Panel()->StartCapturePushed();
    EXPECT_EQ(startPreset->activations, 2);
}

TEST_F(Configuring, ThePanelCountsDownToTheNextScheduledRecording)
{
    auto const inAnHour = std::chrono::duration_cast<std::chrono::microseconds>(
        (Vorlix::Time::SystemClock::Now() + std::chrono::hours(1)).time_since_epoch());
    kit.schedulerSettings->SetSchedule({Vorlix::Tarnwell::RecordTime {inAnHour.count()}});
    kit.schedulerSettings->SetSchedulerEnabled(true);
    LinkAndShow();
    auto* indicator = Panel()->findChild<QWidget*>(QStringLiteral("timerWidget"));
    ASSERT_NE(indicator, nullptr);
    KW_TRY_VERIFY(indicator->isEnabled());

    // An emptied schedule is shown at once.
    kit.schedulerSettings->SetSchedule({});
    EXPECT_FALSE(indicator->isEnabled());
}
