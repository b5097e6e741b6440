#include <gtest/gtest.h>

#include <libTWHotkey/HotkeyRecordButton.h>

#include <QSignalSpy>
#include <QTest>

#include <functional>

using Vorlix::App::HotkeyRecordButton;

// A key set from outside is announced like a recorded one, once, and only when it differs: the settings page
// learns of a reset through it.
TEST(HotkeyRecordButton, AnnouncesAKeyOnlyWhenItChanges)
{
    HotkeyRecordButton button;
    QSignalSpy changed(&button, &HotkeyRecordButton::HotkeyChanged);
    const QKeySequence first("Ctrl+F1");
    button.SetHotkey(first);
    button.SetHotkey(first);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QKeySequence>(), first);
    EXPECT_EQ(changed.at(0).at(1).value<QKeySequence>(), QKeySequence());
    button.SetHotkey(QKeySequence("Alt+F2"));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(1).value<QKeySequence>(), first);
}

TEST(HotkeyRecordButton, TakesOnlyAKeyWithAModifier)
{
    HotkeyRecordButton button;
    button.SetHotkey(QKeySequence("Ctrl+F1"));
    QSignalSpy seen(&button, &HotkeyRecordButton::RecordingHotkeyChanged);
    QSignalSpy taken(&button, &HotkeyRecordButton::RecordingSuccessfully);
    QSignalSpy stopped(&button, &HotkeyRecordButton::RecordingStoped);

    button.click();
    ASSERT_TRUE(button.IsRecording());
    QTest::keyClick(&button, Qt::Key_Tab);
    QTest::keyClick(&button, Qt::Key_B);
    EXPECT_TRUE(button.IsRecording());
    EXPECT_EQ(seen.last().at(0).value<QKeySequence>(), QKeySequence(Qt::Key_B));
    EXPECT_EQ(taken.count(), 0);

    QTest::keyClick(&button, Qt::Key_Tab, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(button.IsRecording());
    EXPECT_EQ(button.GetHotkey(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Tab));
    EXPECT_EQ(taken.count(), 1);
    EXPECT_EQ(stopped.count(), 1);

    // Escape, a second click or losing the focus end recording and keep the key.
    const std::function<void()> ends[] = {
        [&] { QTest::keyClick(&button, Qt::Key_Escape); },
        [&] { button.click(); },
        [&] {
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(&button, &out);
        },
    };
    for (auto const& end : ends) {
        button.click();
        ASSERT_TRUE(button.IsRecording());
        end();
        EXPECT_FALSE(button.IsRecording());
    }
    EXPECT_EQ(stopped.count(), 4);
    EXPECT_EQ(taken.count(), 1);
    EXPECT_EQ(button.GetHotkey(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Tab));
}
