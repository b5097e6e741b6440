#include "Module/Common/UI/Settings/TimerOptionsTabWidget.h"

#include "Module/Common/UI/Settings/LayoutCreator.h"

#include <SettingsController/SettingsController.h>
#include <UI/UtilUI/ConnectLabelToAbstractButton.h>
#include <libApplication/AlertBox.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libVQtUtil/FileSystemQueries.h>
#include <libVQtUtil/WidgetTweaks.h>
#include <timekit/SystemClock.h>

#include <corebase/IoPath.h>
#include <corebase/NotNull.h>

#include <glog/logging.h>

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <utility>
#include <vector>

namespace Vorlix::Tarnwell::UI {

namespace {

const QTime MINIMUM_DURATION(0, 0, 5);
constexpr long long minimumFreeBytes = 1000000000;

template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

QString translate(const char* text)
{
    return QCoreApplication::translate("TimerOptionsTabWidget", text);
}

std::int64_t MicrosecondsOf(const QTime& time)
{
    return std::int64_t(QTime(0, 0).msecsTo(time)) * 1000;
}

QTime TimeOfMicroseconds(std::int64_t microseconds)
{
    return QTime(0, 0).addMSecs(int(microseconds / 1000));
}

// Snaps a time below the shortest duration back to it, without a second change signal.
void HoldToMinimum(QTimeEdit* edit)
{
    if (edit->time() < MINIMUM_DURATION) {
        const QSignalBlocker blocker(edit);
        edit->setTime(MINIMUM_DURATION);
    }
}

} // namespace

struct TimerOptionsTabWidget::UI
{
    explicit UI(std::shared_ptr<App::ILookAndFeelManager> const& manager)
        : lookAndFeel(checked(manager))
    { }

    std::shared_ptr<App::ILookAndFeelManager> lookAndFeel;
    VFrame* timerOptionsGroup = nullptr;
    VFrame* timerFinishGroup = nullptr;
    QButtonGroup* radioButtonGroup = nullptr;
    QRadioButton* disableScheduleCaptureButton = nullptr;
    QRadioButton* stopCaptureButton = nullptr;
    QTimeEdit* stopCaptureTime = nullptr;
    QRadioButton* recordOnScheduleButton = nullptr;
    VLabel* startTimeLabel = nullptr;
    QDateTimeEdit* recordStartDate = nullptr;
    QDateTimeEdit* recordStartTime = nullptr;
    VLabel* finishLabel = nullptr;
    QTimeEdit* recordFinishTime = nullptr;
    QComboBox* actionOnFinishBox = nullptr;
    std::vector<std::pair<VLabel*, const char*>> texts;

    template <class W> W* make(QWidget* parent, const char* name) { return Util::CreateNamed<W>(parent, name); }

    VLabel* label(QWidget* parent, const char* name, const char* text)
    {
        auto* widget = make<VLabel>(parent, name);
        texts.emplace_back(widget, text);
        return widget;
    }

    // A button and its label in a row frame; a click on the label checks the button.
    VFrame* choice(QWidget* parent, const char* frameName, const char* buttonName, QRadioButton*& button,
        const char* labelName, const char* text)
    {
        auto* frame = make<VFrame>(parent, frameName);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        button = make<QRadioButton>(frame, buttonName);
        VLabel* buttonLabel = label(frame, labelName, text);
        row->addWidget(button);
        row->addWidget(buttonLabel);
        row->addStretch();
        radioButtonGroup->addButton(button);
        Util::ConnectLabelToAbstractButton(buttonLabel, button);
        return frame;
    }

    void setup(QWidget* page)
    {
        timerOptionsGroup = make<VFrame>(page, "timerOptionsGroup");
        timerFinishGroup = make<VFrame>(page, "timerFinishGroup");
        QWidget* group = timerOptionsGroup;
        VLabel* timerOptionsLabel
            = label(group, "timerOptionsLabel", QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Capture time options"));
        radioButtonGroup = new QButtonGroup(page);
        radioButtonGroup->setObjectName("radioButtonGroup");
        radioButtonGroup->setExclusive(true);
        VFrame* disableFrame
            = choice(group, "disableScheduleCaptureFrame", "disableScheduleCaptureButton", disableScheduleCaptureButton,
                "disableScheduleCaptureLabel", QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Do not schedule capture"));
        VFrame* stopFrame = choice(group, "stopCaptureFrame", "stopCaptureButton", stopCaptureButton,
            "stopCaptureLabel", QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Stop capture after"));
        stopCaptureTime = make<QTimeEdit>(group, "stopCaptureTime");
        stopCaptureTime->setDisplayFormat("hh.mm.ss");
        VFrame* scheduleFrame = choice(group, "recordOnScheduleFrame", "recordOnScheduleButton", recordOnScheduleButton,
            "recordOnScheduleLabel", QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Record on schedule"));
        startTimeLabel = label(group, "startTimeLabel", QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Start time"));
        recordStartDate = make<QDateTimeEdit>(group, "recordStartDate");
        recordStartDate->setDisplayFormat("dd.MM.yyyy");
        recordStartDate->setCalendarPopup(true);
        recordStartTime = make<QDateTimeEdit>(group, "recordStartTime");
        recordStartTime->setDisplayFormat("hh:mm:ss");
        finishLabel = label(group, "finishLabel", QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Finish time"));
        recordFinishTime = make<QTimeEdit>(group, "recordFinishTime");
        recordFinishTime->setDisplayFormat("hh:mm:ss");

        auto* grid = new QGridLayout(timerOptionsGroup);
        grid->addWidget(timerOptionsLabel, 0, 0, 1, 3);
        grid->addWidget(disableFrame, 1, 0, 1, 3);
        grid->addWidget(stopFrame, 2, 0);
        grid->addWidget(stopCaptureTime, 2, 1);
        grid->addWidget(scheduleFrame, 3, 0, 1, 3);
        grid->addWidget(startTimeLabel, 4, 0);
        grid->addWidget(recordStartTime, 4, 1);
        grid->addWidget(recordStartDate, 4, 2, Qt::AlignRight);
        grid->addWidget(finishLabel, 5, 0);
        grid->addWidget(recordFinishTime, 5, 1);

        VLabel* actionOnFinishLabel = label(
            timerFinishGroup, "actionOnFinishLabel", QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "When capture ends:"));
        actionOnFinishBox = make<QComboBox>(timerFinishGroup, "actionOnFinishBox");
        auto* finish = new QGridLayout(timerFinishGroup);
        finish->addWidget(actionOnFinishLabel, 0, 0);
        finish->addWidget(actionOnFinishBox, 1, 0);

        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(timerOptionsGroup);
        layout->addWidget(timerFinishGroup);
        layout->addStretch();

        for (QWidget* edit :
            std::initializer_list<QWidget*> {stopCaptureTime, recordStartDate, recordStartTime, recordFinishTime})
            Vorlix::Util::RemoveMacFocusBorder(edit);
        if (auto* year = recordStartDate->calendarWidget()->findChild<QWidget*>("qt_calendar_yearedit"))
            Vorlix::Util::RemoveMacFocusBorder(year);
        retranslate();
    }

    void retranslate()
    {
        for (auto const& [widget, text] : texts)
            widget->setOriginalText(translate(text));
        QCalendarWidget* calendar = recordStartDate->calendarWidget();
        calendar->setLocale(QLocale(QString::fromStdString(lookAndFeel->GetLocale())));
        calendar->adjustSize();
    }
};

TimerOptionsTabWidget::TimerOptionsTabWidget(
    std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent)
    : VFrame(parent)
    , m_ui(std::make_unique<UI>(lookAndFeel))
    , m_freeSpace([](const QString& folder) {
        return Vorlix::Util::GetAvailableDiskSpace(ioPath(folder.toUtf8().toStdString()));
    })
{
    m_ui->setup(this);
    Connect();
    UI& ui = *m_ui;
    ui.stopCaptureTime->setTime(MINIMUM_DURATION);
    ui.recordFinishTime->setTime(MINIMUM_DURATION);
    const QDateTime now = QDateTime::currentDateTime();
    ui.recordStartTime->setDateTime(now);
    ui.recordStartTime->setMinimumDateTime(now);
    ui.recordStartDate->setDateTime(ui.recordStartTime->dateTime());
    ui.recordStartDate->setMinimumDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    auto* keeper = new QTimer(this);
    keeper->setObjectName("startKeeper");
    connect(keeper, &QTimer::timeout, this, &TimerOptionsTabWidget::KeepStartAhead);
    keeper->start(100);
    Retranslate();
}

TimerOptionsTabWidget::~TimerOptionsTabWidget() = default;

void TimerOptionsTabWidget::SetSchedulerSettings(std::shared_ptr<SchedulerSettings> const& settings)
{
    m_scheduler = checked(settings);
}

void TimerOptionsTabWidget::SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings)
{
    m_convertation = checked(settings);
}

void TimerOptionsTabWidget::SetPathSettings(std::shared_ptr<PathsSettings> const& settings)
{
    m_paths = checked(settings);
}

void TimerOptionsTabWidget::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = watcher;
}

void TimerOptionsTabWidget::SetFreeSpaceQuery(FreeSpaceQuery query)
{
    m_freeSpace = std::move(query);
}

void TimerOptionsTabWidget::Connect()
{
    UI& ui = *m_ui;
    connect(ui.stopCaptureButton, &QRadioButton::toggled, this, [this](bool on) {
        m_ui->stopCaptureTime->setEnabled(on);
        m_ui->timerFinishGroup->setEnabled(on);
        if (m_watcher)
            m_watcher->OnDurationLimitEnabledChanged(on);
    });
    connect(ui.recordOnScheduleButton, &QRadioButton::toggled, this, [this](bool on) {
        for (QWidget* widget : std::initializer_list<QWidget*> {m_ui->recordStartDate, m_ui->recordStartTime,
                 m_ui->recordFinishTime, m_ui->startTimeLabel, m_ui->finishLabel, m_ui->timerFinishGroup})
            widget->setEnabled(on);
        if (!m_watcher)
            return;
        m_watcher->OnSchedulerEnabledChanged(on);
        if (on)
            ReportSchedule();
        else
            m_watcher->OnScheduleTimeChanged({});
    });
    connect(ui.stopCaptureTime, &QTimeEdit::timeChanged, this, [this] {
        HoldToMinimum(m_ui->stopCaptureTime);
        if (m_watcher)
            m_watcher->OnDurationLimitChanged(std::chrono::microseconds(MicrosecondsOf(m_ui->stopCaptureTime->time())));
    });
    connect(ui.recordStartTime, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_ui->recordOnScheduleButton->isChecked())
            ReportSchedule();
    });
    connect(ui.recordFinishTime, &QTimeEdit::timeChanged, this, [this] {
        HoldToMinimum(m_ui->recordFinishTime);
        if (m_ui->recordOnScheduleButton->isChecked())
            ReportSchedule();
    });
    connect(ui.recordStartDate, &QDateTimeEdit::dateChanged, this, [this](const QDate& date) {
        QDateTimeEdit* start = m_ui->recordStartTime;
        const QDateTime minimum = start->minimumDateTime();
        start->setDateTime(QDateTime(date, start->time()));
        start->setMinimumDateTime(minimum);
    });
    connect(ui.actionOnFinishBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_watcher && index >= 0)
            m_watcher->OnConvertationFinishActionChanged(ConvertationFinishAction(index));
    });
}

void TimerOptionsTabWidget::ReportSchedule()
{
    if (!m_watcher)
        return;
    RecordTime entry;
    entry.start = Time::SystemClock::FromTimeT(std::time_t(m_ui->recordStartTime->dateTime().toSecsSinceEpoch()))
                      .time_since_epoch()
                      .count();
    entry.reserved = 0;
    entry.length = MicrosecondsOf(m_ui->recordFinishTime->time());
    m_watcher->OnScheduleTimeChanged({entry});
}

void TimerOptionsTabWidget::KeepStartAhead()
{
    UI& ui = *m_ui;
    const QDateTime now = QDateTime::currentDateTime();
    if (ui.recordStartTime->dateTime() < now) {
        ui.recordStartTime->setMinimumDateTime(now);
        ui.recordStartTime->setDateTime(now.addSecs(10));
    }
    // While the user picks a day, the calendar is left alone.
    QCalendarWidget* calendar = ui.recordStartDate->calendarWidget();
    if (calendar && calendar->isVisible())
        return;
    ui.recordStartDate->setDateTime(ui.recordStartTime->dateTime());
    ui.recordStartDate->setMinimumDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TimerOptionsTabWidget::RestoreSettings()
{
    UI& ui = *m_ui;
    ui.actionOnFinishBox->setCurrentIndex(int(m_convertation->GetConvertationFinishAction()));
    const std::vector<RecordTime> schedule = m_scheduler->GetSchedule();
    if (!schedule.empty()) {
        const RecordTime& entry = schedule.front();
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(entry.start / 1000);
        ui.recordStartDate->setDateTime(start);
        const QDateTime minimum = ui.recordStartTime->minimumDateTime();
        ui.recordStartTime->setDate(start.date());
        ui.recordStartTime->setMinimumDateTime(minimum);
        ui.recordStartTime->setTime(start.time());
        ui.recordFinishTime->setTime(TimeOfMicroseconds(entry.length));
    }
    ui.stopCaptureTime->setTime(TimeOfMicroseconds(m_scheduler->GetDurationLimit().count()));

    const bool scheduled = m_scheduler->IsSchedulerEnabled();
    const bool limited = m_scheduler->IsDurationLimitEnabled();
    ui.disableScheduleCaptureButton->setChecked(!scheduled && !limited);
    ui.stopCaptureButton->setChecked(limited);
    ui.stopCaptureTime->setEnabled(limited);
    // Last, so that a stored schedule wins over a stored limit.
    ui.recordOnScheduleButton->setChecked(scheduled);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             ui.startTimeLabel, ui.recordStartTime, ui.recordStartDate, ui.finishLabel, ui.recordFinishTime})
        widget->setEnabled(scheduled);
    ui.timerFinishGroup->setEnabled(scheduled || limited);
}

bool TimerOptionsTabWidget::ValidateSettings()
{
    if (!m_ui->recordOnScheduleButton->isChecked())
        return true;
    const long long freeSize = m_freeSpace ? m_freeSpace(m_paths->GetResultsFolderPath()) : -1;
    if (freeSize > minimumFreeBytes)
        return true;
    LOG(WARNING) << __func__ << ": freeSize=" << freeSize << "; min required=" << minimumFreeBytes;
    App::AlertBox::Exec(0, QString(),
        QCoreApplication::translate("CaptureControllerWrapper",
            "Not Enough Disk Space. Free more disk space and try again. Or set a different disk drive for storing "
            "output videos in File Preferences. "),
        QMessageBox::Ok, window(), App::AlertBox::DefaultFlags);
    return false;
}

void TimerOptionsTabWidget::Retranslate()
{
    QComboBox* box = m_ui->actionOnFinishBox;
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(translate(QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Do Nothing")));
    box->addItem(translate(QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Go to sleep")));
    box->addItem(translate(QT_TRANSLATE_NOOP("TimerOptionsTabWidget", "Turn off computer")));
    box->setCurrentIndex(-1);
}

void TimerOptionsTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int row = m_ui->actionOnFinishBox->currentIndex();
        m_ui->retranslate();
        Retranslate();
        m_ui->actionOnFinishBox->setCurrentIndex(row);
    }
    VFrame::changeEvent(event);
}

} // namespace Vorlix::Tarnwell::UI
