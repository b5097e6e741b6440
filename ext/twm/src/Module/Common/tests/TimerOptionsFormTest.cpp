// The timer options page in a form of the dialog that also fills the timer options and sharing slots.

#include "PageDialog.h"

#include "Module/Common/UI/Settings/SocialTabWidget.h"
#include "Module/Common/UI/Settings/TimerOptionsTabWidget.h"

#include <libApplication/AlertResponder.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/PathsSettings.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>
#include <testsupport/Wait.h>

using namespace Vorlix;
using Tarnwell::RecordTime;
using Tarnwell::UI::SettingDialogPage;
using Tarnwell::UI::SettingsDialog;
using Tarnwell::UI::SocialTabWidget;
using Tarnwell::UI::TimerOptionsTabWidget;
using Strings = std::vector<std::string>;

namespace {

const QString notEnoughSpace = "Not Enough Disk Space. Free more disk space and try again. Or set a different disk "
                               "drive for storing output videos in File Preferences. ";

// A whole second tomorrow, as a stored start.
std::int64_t TomorrowAt(QTime time)
{
    return QDateTime(QDate::currentDate().addDays(1), time).toSecsSinceEpoch() * 1000000;
}

class TimerOptionsFormTest : public ::testing::Test
{
protected:
    TimerOptionsFormTest()
        : page(SettingsDialog::Form::WithTimerAndSharing)
        , scheduler(page.host.kit.schedulerSettings)
        , timer(page.dialog->findChild<TimerOptionsTabWidget*>())
    {
        timer->SetFreeSpaceQuery([this](const QString& folder) {
            asked.push_back(folder);
            return freeBytes;
        });
    }

    template <class T> T* child(const char* name) const { return page.child<T>(name); }
    RecordTime shownEntry() const
    {
        RecordTime entry;
        entry.start = child<QDateTimeEdit>("recordStartTime")->dateTime().toSecsSinceEpoch() * 1000000;
        entry.length = std::int64_t(QTime(0, 0).msecsTo(child<QTimeEdit>("recordFinishTime")->time())) * 1000;
        return entry;
    }
    static std::string text(RecordTime const& entry)
    {
        return std::to_string(entry.start) + "/" + std::to_string(entry.length);
    }

    CommonTest::PageDialog page;
    std::shared_ptr<Tarnwell::SchedulerSettings> scheduler;
    TimerOptionsTabWidget* timer;
    App::AlertResponder alerts;
    long long freeBytes = 2000000000;
    QStringList asked;
};

TEST_F(TimerOptionsFormTest, TheFormFillsTheTimerAndSharingSlots)
{
    auto* tabs = child<QTabWidget>("tabWidget");
    ASSERT_EQ(tabs->count(), 8);
    EXPECT_EQ(tabs->tabText(6), "Timer\nOptions");
    EXPECT_EQ(tabs->tabText(7), "Sharing");
    EXPECT_EQ(tabs->widget(6), timer);
    EXPECT_NE(dynamic_cast<SocialTabWidget*>(tabs->widget(7)), nullptr);
    for (int page_ : {6, 7, 2}) {
        page.dialog->SetSelectedPage(SettingDialogPage(page_));
        EXPECT_EQ(tabs->currentIndex(), page_);
    }
    // The dialog's own form still has no such tabs.
    CommonTest::PageDialog standard;
    EXPECT_EQ(standard.child<QTabWidget>("tabWidget")->count(), 6);
    EXPECT_FALSE(standard.dialog->findChild<TimerOptionsTabWidget*>());
}

TEST_F(TimerOptionsFormTest, ControlsReportAtOnce)
{
    page.show();
    ASSERT_TRUE(child<QRadioButton>("disableScheduleCaptureButton")->isChecked());
    EXPECT_FALSE(child<QWidget>("timerFinishGroup")->isEnabled());

    child<QRadioButton>("stopCaptureButton")->click();
    EXPECT_EQ(page.watcher->calls, Strings {"OnDurationLimitEnabledChanged(true)"});
    EXPECT_TRUE(child<QWidget>("stopCaptureTime")->isEnabled());
    EXPECT_TRUE(child<QWidget>("timerFinishGroup")->isEnabled());

    // Below five seconds snaps back, and five seconds is what is reported.
    page.watcher->calls.clear();
    child<QTimeEdit>("stopCaptureTime")->setTime(QTime(0, 0, 3));
    EXPECT_EQ(child<QTimeEdit>("stopCaptureTime")->time(), QTime(0, 0, 5));
    EXPECT_EQ(page.watcher->calls, Strings {"OnDurationLimitChanged(5000000)"});

    page.watcher->calls.clear();
    child<QComboBox>("actionOnFinishBox")->setCurrentIndex(2);
    EXPECT_EQ(page.watcher->calls, Strings {"OnConvertationFinishActionChanged(2)"});

    page.watcher->calls.clear();
    QTest::mouseClick(child<Tarnwell::VLabel>("recordOnScheduleLabel"), Qt::LeftButton);
    ASSERT_TRUE(child<QRadioButton>("recordOnScheduleButton")->isChecked());
    EXPECT_EQ(page.watcher->calls,
        (Strings {"OnDurationLimitEnabledChanged(false)", "OnSchedulerEnabledChanged(true)",
            "OnScheduleTimeChanged(" + text(shownEntry()) + ")"}));
    EXPECT_EQ(shownEntry().length, 5000000);
    EXPECT_FALSE(child<QWidget>("stopCaptureTime")->isEnabled());
    EXPECT_TRUE(child<QWidget>("recordStartTime")->isEnabled());
    EXPECT_TRUE(child<QWidget>("timerFinishGroup")->isEnabled());

    const std::pair<QTime, std::int64_t> lengths[] = {{QTime(0, 0, 2), 5000000}, {QTime(1, 0, 0), 3600000000}};
    for (auto [shown, length] : lengths) {
        page.watcher->calls.clear();
        child<QTimeEdit>("recordFinishTime")->setTime(shown);
        EXPECT_EQ(shownEntry().length, length);
        EXPECT_EQ(page.watcher->calls, Strings {"OnScheduleTimeChanged(" + text(shownEntry()) + ")"});
    }

    page.watcher->calls.clear();
    child<QRadioButton>("disableScheduleCaptureButton")->click();
    EXPECT_EQ(page.watcher->calls, (Strings {"OnSchedulerEnabledChanged(false)", "OnScheduleTimeChanged()"}));
    EXPECT_FALSE(child<QWidget>("timerFinishGroup")->isEnabled());
    EXPECT_FALSE(child<QWidget>("recordStartTime")->isEnabled());

    // The switches went back to what is stored; the finish action and the limit's length stay pending.
    EXPECT_EQ(page.pending(),
        (Strings {"ConvertationSettings::SetConvertationFinishAction", "SchedulerSettings::SetDurationLimit"}));
}

TEST_F(TimerOptionsFormTest, ASchedulePassesOkOnlyWithMoreThanAGigabyteFree)
{
    page.show();
    child<QRadioButton>("recordOnScheduleButton")->click();
    struct Row
    {
        long long free;
        bool accepted;
    };
    const Row rows[] = {{900000000, false}, {1000000000, false}, {-1, false}, {1000000001, true}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.free);
        freeBytes = row.free;
        alerts.Clear();
        page.button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(page.dialog->isVisible(), !row.accepted);
        ASSERT_EQ(alerts.Records().size(), row.accepted ? 0u : 1u);
        if (!row.accepted) {
            EXPECT_EQ(alerts.Records()[0].text, notEnoughSpace);
            EXPECT_EQ(alerts.Records()[0].buttons, QMessageBox::Ok);
            EXPECT_EQ(alerts.Records()[0].parent, page.dialog.get());
        }
    }
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(asked.value(0), page.host.kit.paths->GetResultsFolderPath());

    // Without a schedule the free space is not asked.
    asked.clear();
    freeBytes = 0;
    page.show();
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(TimerOptionsFormTest, AStartInThePastMovesTenSecondsAhead)
{
    page.show();
    auto* start = child<QDateTimeEdit>("recordStartTime");
    const QDateTime before = QDateTime::currentDateTime();
    // Built with the moment of its making, the start is in the past by the keeper's first round.
    KW_TRY_VERIFY(start->dateTime() >= before.addSecs(9));
    EXPECT_LE(start->dateTime(), QDateTime::currentDateTime().addSecs(10));
    EXPECT_EQ(child<QDateTimeEdit>("recordStartDate")->date(), start->date());
}

TEST_F(TimerOptionsFormTest, PickingADateKeepsTheTimeOfDay)
{
    page.show();
    auto* start = child<QDateTimeEdit>("recordStartTime");
    KW_TRY_VERIFY(start->dateTime() > QDateTime::currentDateTime());
    const QTime time = start->time();
    const QDate later = QDate::currentDate().addDays(3);
    child<QDateTimeEdit>("recordStartDate")->setDate(later);
    EXPECT_EQ(start->date(), later);
    EXPECT_EQ(start->time(), time);
}

TEST_F(TimerOptionsFormTest, RestoreShowsTheStoredChoiceWithTheScheduleWinning)
{
    struct Row
    {
        bool scheduled, limited;
        const char* checked;
        bool stopTimeEnabled, scheduleEnabled, finishEnabled;
    };
    const Row rows[] = {
        {false, false, "disableScheduleCaptureButton", false, false, false},
        {false, true, "stopCaptureButton", true, false, true},
        {true, false, "recordOnScheduleButton", false, true, true},
        {true, true, "recordOnScheduleButton", false, true, true},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.checked) + (row.limited ? " limited" : ""));
        CommonTest::PageDialog form(SettingsDialog::Form::WithTimerAndSharing);
        auto const& stored = form.host.kit.schedulerSettings;
        stored->SetSchedule({{TomorrowAt(QTime(12, 34, 56)), 0, 90LL * 60 * 1000000}});
        stored->SetDurationLimit(std::chrono::minutes(20));
        stored->SetSchedulerEnabled(row.scheduled);
        stored->SetDurationLimitEnabled(row.limited);
        form.dialog->show();
        for (const char* name : {"disableScheduleCaptureButton", "stopCaptureButton", "recordOnScheduleButton"})
            EXPECT_EQ(form.child<QRadioButton>(name)->isChecked(), std::string(name) == row.checked) << name;
        EXPECT_EQ(form.child<QWidget>("stopCaptureTime")->isEnabled(), row.stopTimeEnabled);
        EXPECT_EQ(form.child<QWidget>("recordStartTime")->isEnabled(), row.scheduleEnabled);
        EXPECT_EQ(form.child<QWidget>("timerFinishGroup")->isEnabled(), row.finishEnabled);
        EXPECT_EQ(form.child<QTimeEdit>("stopCaptureTime")->time(), QTime(0, 20));
        EXPECT_EQ(form.child<QDateTimeEdit>("recordStartTime")->time(), QTime(12, 34, 56));
        EXPECT_EQ(form.child<QDateTimeEdit>("recordStartDate")->date(), QDate::currentDate().addDays(1));
        EXPECT_EQ(form.child<QTimeEdit>("recordFinishTime")->time(), QTime(1, 30));
        // Both on: the schedule's button takes the limit's off, which is reported.
        const Strings expected
            = row.scheduled && row.limited ? Strings {"SchedulerSettings::SetDurationLimitEnabled"} : Strings {};
        EXPECT_EQ(form.pending(), expected);
    }
}

TEST_F(TimerOptionsFormTest, PlainShowAndOkApplyNothing)
{
    scheduler->SetSchedule({{TomorrowAt(QTime(8, 0)), 0, 60LL * 1000000}});
    scheduler->SetSchedulerEnabled(true);
    page.host.kit.convertationSettings->SetConvertationFinishAction(Tarnwell::ConvertationFinishAction::Sleep);
    page.dialog->show();
    EXPECT_EQ(child<QComboBox>("actionOnFinishBox")->currentIndex(), 1);
    QTest::qWait(250); // the start keeper's rounds leave a future start alone
    EXPECT_TRUE(page.pending().empty()) << testing::PrintToString(page.pending());
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(page.pending().empty());
}

TEST_F(TimerOptionsFormTest, TheSharingPageNeverRefusesOk)
{
    page.dialog->SetSelectedPage(SettingDialogPage(7));
    page.dialog->show();
    auto* sharing = dynamic_cast<SocialTabWidget*>(child<QTabWidget>("tabWidget")->currentWidget());
    ASSERT_NE(sharing, nullptr);
    EXPECT_TRUE(sharing->findChildren<QWidget*>().isEmpty());
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(page.pending().empty());
}

TEST_F(TimerOptionsFormTest, ASecondShowingDropsTheEdits)
{
    page.show();
    child<QRadioButton>("stopCaptureButton")->click();
    child<QTimeEdit>("stopCaptureTime")->setTime(QTime(0, 1));
    child<QComboBox>("actionOnFinishBox")->setCurrentIndex(2);
    ASSERT_EQ(page.pending().size(), 3);
    page.dialog->hide();
    page.show();
    EXPECT_TRUE(child<QRadioButton>("disableScheduleCaptureButton")->isChecked());
    EXPECT_EQ(child<QTimeEdit>("stopCaptureTime")->time(), QTime(0, 10));
    EXPECT_EQ(child<QComboBox>("actionOnFinishBox")->currentIndex(), 0);
    EXPECT_TRUE(page.pending().empty()) << testing::PrintToString(page.pending());
}

TEST_F(TimerOptionsFormTest, LanguageChangeRelabelsAndKeepsTheRowAndThePendingSet)
{
    page.show();
    child<QComboBox>("actionOnFinishBox")->setCurrentIndex(2);
    child<QRadioButton>("stopCaptureButton")->click();
    const Strings pending = page.pending();
    ASSERT_EQ(pending.size(), 2);
    {
        CommonTest::MarkingTranslator translator("TimerOptionsTabWidget");
        EXPECT_EQ(child<Tarnwell::VLabel>("stopCaptureLabel")->originalText(), "[Stop capture after]");
        EXPECT_EQ(child<QComboBox>("actionOnFinishBox")->itemText(0), "[Do Nothing]");
        EXPECT_EQ(child<QComboBox>("actionOnFinishBox")->currentIndex(), 2);
        EXPECT_EQ(page.pending(), pending);
    }
    EXPECT_EQ(child<QComboBox>("actionOnFinishBox")->itemText(2), "Turn off computer");
    EXPECT_EQ(page.pending(), pending);
}

} // namespace
