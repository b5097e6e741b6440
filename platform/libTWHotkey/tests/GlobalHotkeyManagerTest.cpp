#include <gtest/gtest.h>

#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUserSettings/HotkeySettings.h>

#include <QSignalSpy>

#include <stdexcept>

using Vorlix::App::GlobalHotkey;
using Vorlix::Tarnwell::GlobalHotkeyManager;
using Vorlix::Tarnwell::HotkeySettings;

// Away from X11 the manager grabs nothing, but still keeps the hotkeys the settings name.
TEST(GlobalHotkeyManager, AwayFromX11GrabsNothingAndFollowsTheSettings)
{
    auto settings = std::make_shared<HotkeySettings>();
    settings->SetGlobalHotkeyStartStopCapture("Ctrl+Shift+F9");
    settings->SetGlobalHotkeyTakeScreenshot("F6");
    GlobalHotkeyManager manager(settings);
    QSignalSpy triggered(&manager, &GlobalHotkeyManager::HotkeyTriggered);

    settings->SetGlobalHotkeyPauseResumeCapture("Alt+P");
    settings->SetGlobalHotkeyShowHideOvelays("Meta+O");
    settings->SetGlobalHotkeyTakeScreenshot("");
    manager.DisableHotkeys();
    EXPECT_FALSE(manager.AreHotkeysEnabled());
    EXPECT_TRUE(manager.CheckCollision().isEmpty());
    manager.EnableHotkeys();
    EXPECT_TRUE(manager.AreHotkeysEnabled());
    EXPECT_TRUE(manager.CheckCollision().isEmpty());

    const QList<GlobalHotkey> expected = {
        {"captureStartStop", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9)},
        {"capturePauseResume", QKeySequence(Qt::ALT | Qt::Key_P)},
        {"takeScreenshot", QKeySequence()},
        {"showHideOverlays", QKeySequence(Qt::META | Qt::Key_O)},
    };
    EXPECT_EQ(manager.GetHotkeys(), expected);
    EXPECT_EQ(triggered.count(), 0);
}

TEST(GlobalHotkeyManager, WantsItsSettings)
{
    EXPECT_THROW(GlobalHotkeyManager(nullptr), std::logic_error);
}

// The manager stops listening to the settings when it goes.
TEST(GlobalHotkeyManager, LeavesTheSettingsWhenDestroyed)
{
    auto settings = std::make_shared<HotkeySettings>();
    {
        GlobalHotkeyManager manager(settings);
    }
    settings->SetGlobalHotkeyStartStopCapture("F2");
    SUCCEED();
}
