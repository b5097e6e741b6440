#include <libTWUserSettings/HotkeySettings.h>

#include <libApplication/SettingsManager.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

struct Hotkey
{
    const char* name;
    std::string (HotkeySettings::*get)() const;
    void (HotkeySettings::*set)(const std::string&);
    // The key Reset on the shortcuts page puts back.
    std::string programDefault;
};

const Hotkey kHotkeys[] = {
    {"start/stop", &HotkeySettings::GetGlobalHotkeyStartStopCapture, &HotkeySettings::SetGlobalHotkeyStartStopCapture,
        HotkeySettings::GetDefaulGlobalStartStopHotkey()},
    {"pause/resume", &HotkeySettings::GetGlobalHotkeyPauseResumeCapture,
        &HotkeySettings::SetGlobalHotkeyPauseResumeCapture, HotkeySettings::GetDefaulGlobalPauseResumeHotkey()},
    {"screenshot", &HotkeySettings::GetGlobalHotkeyTakeScreenshot, &HotkeySettings::SetGlobalHotkeyTakeScreenshot,
        HotkeySettings::GetDefaulGlobalTakeScreenshotHotkey()},
};

// What the user did with a hotkey in an earlier run, and what the next run reads.
struct History
{
    const char* name;
    std::function<void(HotkeySettings&, const Hotkey&)> earlier;
    std::function<std::string(const Hotkey&)> expected;
};

TEST(HotkeySettings, AFreshUserHasTheDefaultHotkeysAndKeepsWhatHeSetOrCleared)
{
    const History histories[] = {
        {"never touched", [](HotkeySettings&, const Hotkey&) {},
            [](const Hotkey& hotkey) { return hotkey.programDefault; }},
        {"set by the user", [](HotkeySettings& s, const Hotkey& hotkey) { (s.*hotkey.set)("Ctrl+Shift+K"); },
            [](const Hotkey&) { return std::string("Ctrl+Shift+K"); }},
        {"cleared by the user", [](HotkeySettings& s, const Hotkey& hotkey) { (s.*hotkey.set)(std::string()); },
            [](const Hotkey&) { return std::string(); }},
        {"cleared, then the default chosen again",
            [](HotkeySettings& s, const Hotkey& hotkey) {
                (s.*hotkey.set)(std::string());
                (s.*hotkey.set)(hotkey.programDefault);
            },
            [](const Hotkey& hotkey) { return hotkey.programDefault; }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int file = 0;
    for (const Hotkey& hotkey : kHotkeys) {
        SCOPED_TRACE(hotkey.name);
        for (const History& history : histories) {
            SCOPED_TRACE(history.name);
            const auto store = App::SettingsManager::AtPath(dir.filePath(QStringLiteral("s%1.ini").arg(file++)));
            {
                HotkeySettings earlier(store);
                history.earlier(earlier, hotkey);
                EXPECT_EQ((earlier.*hotkey.get)(), history.expected(hotkey));
            }
            EXPECT_EQ((HotkeySettings(store).*hotkey.get)(), history.expected(hotkey));
        }
    }
}

} // namespace
