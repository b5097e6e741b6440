#include "PageDialog.h"

#include <libApplication/AlertResponder.h>
#include <libTWHotkey/HotkeyRecordButton.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// After Qt: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>

using namespace Vorlix;
using App::HotkeyRecordButton;
using Strings = std::vector<std::string>;

namespace {

const QString appClash = "The key combination you have entered is already used as a Vorlix Tarnwell shortcut. Please "
                         "choose a different combination.";
const QString systemQuestion = "You have set a custom keyboard shortcut that is already registered as a system "
                               "shortcut and cannot be used. Click Change Shortcuts to set a different shortcut. If "
                               "you click Continue, the custom shortcut will be inactive.";

// Another client of the test's X server that holds a key, as a desktop's own shortcut would.
class OtherClient
{
public:
    OtherClient()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool grab(const char* keysym, unsigned modifiers)
    {
        if (!m_display)
            return false;
        s_failed = false;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            s_failed = true;
            return 0;
        });
        XGrabKey(m_display, XKeysymToKeycode(m_display, XStringToKeysym(keysym)), modifiers,
            DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
        XSetErrorHandler(previous);
        return !s_failed;
    }

private:
    Display* m_display;
    static inline bool s_failed = false;
};

// Localized modifier names where one translation is another modifier's portable name: read as native text,
// "Alt" would then mean Ctrl.
class LocalizedModifiers : public QTranslator
{
public:
    LocalizedModifiers() { QCoreApplication::installTranslator(this); }
    ~LocalizedModifiers() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (QByteArray(context) != "QShortcut")
            return {};
        if (QByteArray(source) == "Ctrl")
            return "Alt";
        if (QByteArray(source) == "Alt")
            return "Strg";
        return {};
    }
};

class ShortcutsTabTest : public ::testing::Test
{
protected:
    ShortcutsTabTest()
        : hotkeys(page.host.kit.hotkeySettings)
    {
        hotkeys->SetGlobalHotkeyStartStopCapture("Ctrl+Shift+F5");
        hotkeys->SetGlobalHotkeyPauseResumeCapture("Alt+F6");
        hotkeys->SetGlobalHotkeyTakeScreenshot("Meta+F7");
        hotkeys->SetGlobalHotkeyShowHideOvelays("Ctrl+F8");
    }

    HotkeyRecordButton* button(const char* name) const { return page.child<HotkeyRecordButton>(name); }
    static QString mark(HotkeyRecordButton* button) { return Util::GetWidgetStyle(button, "SubStyle"); }
    static void record(HotkeyRecordButton* button, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        button->click();
        ASSERT_TRUE(button->IsRecording());
        QTest::keyClick(button, key, modifiers);
    }
    bool invalidShown() const
    {
        return !page.child<QWidget>("hotkeyConflictLabel")->isHidden() && page.child<QWidget>("title")->isHidden();
    }

    CommonTest::PageDialog page;
    std::shared_ptr<Tarnwell::HotkeySettings> hotkeys;
    App::AlertResponder alerts;
};

TEST_F(ShortcutsTabTest, RecordedHotkeysReportUnderTheirOwnOperations)
{
    page.show();
    EXPECT_EQ(button("startStopHotkey")->GetHotkey(), QKeySequence("Ctrl+Shift+F5"));
    struct Row
    {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Strings calls;
        const char* pendingKey;
    };
    const Row rows[] = {
        {"startStopHotkey", Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier,
            {"OnGlobalHotkeyStartStopCaptureChanged(Ctrl+Alt+F2)"}, "HotkeySettings::SetGlobalHotkeyStartStopCapture"},
        {"pauseResumeHotkey", Qt::Key_P, Qt::ShiftModifier | Qt::ControlModifier,
            {"OnGlobalHotkeyPauseResumeCaptureChanged(Ctrl+Shift+P)"},
            "HotkeySettings::SetGlobalHotkeyPauseResumeCapture"},
        {"screenshotHotkey", Qt::Key_3, Qt::MetaModifier, {"OnGlobalHotkeyTakeScreenshotChanged(Meta+3)"},
            "HotkeySettings::SetGlobalHotkeyTakeScreenshot"},
        // The preset fields are recorded and checked, not reported.
        {"preset:record.region", Qt::Key_R, Qt::AltModifier, {}, nullptr},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.button);
        page.watcher->calls.clear();
        record(button(row.button), row.key, row.modifiers);
        EXPECT_FALSE(button(row.button)->IsRecording());
        EXPECT_EQ(page.watcher->calls, row.calls);
        const Strings keys = page.pending();
        if (row.pendingKey) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), row.pendingKey), keys.end());
        }
    }
    EXPECT_EQ(page.pending().size(), 3);
    page.watcher->SaveChanges();
    EXPECT_EQ(hotkeys->GetGlobalHotkeyStartStopCapture(), "Ctrl+Alt+F2");
    EXPECT_EQ(hotkeys->GetGlobalHotkeyTakeScreenshot(), "Meta+3");
}

TEST_F(ShortcutsTabTest, AKeyWithoutModifierShowsTheInvalidText)
{
    page.show();
    ASSERT_FALSE(invalidShown());
    auto* start = button("startStopHotkey");
    struct Row
    {
        QKeySequence sequence;
        bool invalid;
    };
    const Row rows[] = {
        {QKeySequence(), true},
        {QKeySequence(Qt::Key_A), true},
        {QKeySequence(Qt::CTRL | Qt::Key_A), false},
        {QKeySequence(Qt::CTRL | Qt::Key_A, Qt::Key_B), true},
        {QKeySequence(Qt::SHIFT | Qt::Key_F5), false},
        {QKeySequence(Qt::Key_F5), true},
    };
    for (auto const& row : rows) {
        emit start->RecordingHotkeyChanged(row.sequence);
        EXPECT_EQ(invalidShown(), row.invalid) << row.sequence.toString().toStdString();
    }

    // Typed: a letter alone is shown as invalid and not taken; with Ctrl the title comes back and the key is taken.
    record(start, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(invalidShown());
    EXPECT_TRUE(start->IsRecording());
    QTest::keyPress(start, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(invalidShown());
    QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(start->IsRecording());
    EXPECT_FALSE(invalidShown());
    EXPECT_EQ(start->GetHotkey(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(page.watcher->calls, Strings {"OnGlobalHotkeyStartStopCaptureChanged(Ctrl+A)"});

    // Escape ends recording without a change.
    record(start, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(start->IsRecording());
    EXPECT_EQ(start->GetHotkey(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

TEST_F(ShortcutsTabTest, AnOwnHotkeyClashMarksEveryHolderAndKeepsTheDialogOpen)
{
    page.show();
    auto* preset = button("preset:image.region");
    preset->SetHotkey(QKeySequence("Ctrl+Shift+F5"));
    record(button("pauseResumeHotkey"), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    for (const char* name : {"startStopHotkey", "pauseResumeHotkey", "preset:image.region"}) {
        EXPECT_EQ(mark(button(name)), "AppCollision") << name;
        EXPECT_EQ(button(name)->toolTip(), appClash) << name;
    }
    EXPECT_EQ(mark(button("screenshotHotkey")), "");

    // A key of one of the program's hotkeys that the page does not show is the program's too.
    record(button("screenshotHotkey"), Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(mark(button("screenshotHotkey")), "AppCollision");

    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(page.dialog->isVisible());
    ASSERT_EQ(alerts.Records().size(), 1);
    EXPECT_EQ(alerts.Records()[0].text, appClash);
    EXPECT_EQ(alerts.Records()[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(alerts.Records()[0].level, 0);

    // Once the clash is gone the marks go and OK is accepted.
    record(button("pauseResumeHotkey"), Qt::Key_F6, Qt::AltModifier);
    record(button("screenshotHotkey"), Qt::Key_F7, Qt::MetaModifier);
    preset->click();
    QTest::keyClick(preset, Qt::Key_F11, Qt::ControlModifier);
    for (auto* each : page.dialog->findChildren<HotkeyRecordButton*>())
        EXPECT_EQ(mark(each), "") << each->objectName().toStdString();
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(alerts.Records().size(), 1);
}

TEST_F(ShortcutsTabTest, AKeyHeldByAnotherClientIsASystemClashThatOkAsksAbout)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs the application on an X server";
    OtherClient other;
    ASSERT_TRUE(other.grab("F9", ControlMask | Mod1Mask));
    page.show();
    record(button("startStopHotkey"), Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(mark(button("startStopHotkey")), "SystemCollision");
    EXPECT_EQ(button("startStopHotkey")->toolTip(),
        "The key combination you have entered is already used as a system shortcut. Please choose a different "
        "combination.");

    alerts.Answer(QMessageBox::Cancel);
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(page.dialog->isVisible());
    alerts.Answer(QMessageBox::Ok);
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    ASSERT_EQ(alerts.Records().size(), 2);
    for (auto const& record : alerts.Records()) {
        EXPECT_EQ(record.text, systemQuestion);
        EXPECT_EQ(record.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
}

TEST_F(ShortcutsTabTest, ResetPutsTheDefaultsBackUnderLocalizedModifierNames)
{
    LocalizedModifiers localized;
    page.show();
    record(button("pauseResumeHotkey"), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(mark(button("startStopHotkey")), "AppCollision");
    page.watcher->calls.clear();
    page.child<QPushButton>("resetButton")->click();
    EXPECT_EQ(page.watcher->calls,
        (Strings {
            "OnGlobalHotkeyStartStopCaptureChanged(" + Tarnwell::HotkeySettings::GetDefaulGlobalStartStopHotkey() + ")",
            "OnGlobalHotkeyPauseResumeCaptureChanged(" + Tarnwell::HotkeySettings::GetDefaulGlobalPauseResumeHotkey()
                + ")",
            "OnGlobalHotkeyTakeScreenshotChanged(" + Tarnwell::HotkeySettings::GetDefaulGlobalTakeScreenshotHotkey()
                + ")"}));
    EXPECT_EQ(button("startStopHotkey")->GetHotkey(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9));
    for (auto* each : page.dialog->findChildren<HotkeyRecordButton*>())
        EXPECT_EQ(mark(each), "") << each->objectName().toStdString();
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
}

TEST_F(ShortcutsTabTest, ReopeningAfterCancelClearsTheMarksAndTheEdits)
{
    page.show();
    record(button("pauseResumeHotkey"), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(mark(button("pauseResumeHotkey")), "AppCollision");
    page.button(QDialogButtonBox::Cancel)->click();
    page.watcher->DiscardChanges();
    page.show();
    EXPECT_EQ(button("pauseResumeHotkey")->GetHotkey(), QKeySequence("Alt+F6"));
    for (auto* each : page.dialog->findChildren<HotkeyRecordButton*>())
        EXPECT_EQ(mark(each), "") << each->objectName().toStdString();
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(alerts.Records().empty());
}

TEST_F(ShortcutsTabTest, PlainShowAndOkApplyNothing)
{
    page.dialog->show();
    EXPECT_TRUE(page.pending().empty()) << testing::PrintToString(page.pending());
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(page.pending().empty());
    EXPECT_TRUE(alerts.Records().empty());
}

TEST_F(ShortcutsTabTest, LanguageChangeRelabelsAndKeepsThePendingSet)
{
    page.show();
    record(button("startStopHotkey"), Qt::Key_F2, Qt::ControlModifier);
    const Strings pending = page.pending();
    ASSERT_EQ(pending.size(), 1);
    {
        CommonTest::MarkingTranslator own("ShortcutsTabWidget");
        EXPECT_EQ(page.child<Tarnwell::VLabel>("startStopLabel")->originalText(), "[Start/Stop capture]");
        EXPECT_EQ(page.child<QLabel>("commonGroupLabel")->text(), "[Common]");
        EXPECT_EQ(page.child<QPushButton>("resetButton")->text(), "[Reset to Default]");
        EXPECT_EQ(button("startStopHotkey")->GetHotkey(), QKeySequence(Qt::CTRL | Qt::Key_F2));
        EXPECT_EQ(page.pending(), pending);
    }
    {
        CommonTest::MarkingTranslator presets("CapturePresetManager");
        EXPECT_EQ(page.child<Tarnwell::VLabel>("regionRecPresetLabel")->originalText(), "[Record region]");
    }
    EXPECT_EQ(page.pending(), pending);
}

} // namespace
