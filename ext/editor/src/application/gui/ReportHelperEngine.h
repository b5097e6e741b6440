#pragma once

#include "gui/ReportHelper.h"

#include "Types/String.h"
#include "Util/Scheduler.h"

#include <QPointer>
#include <QProgressDialog>

#include <memory>

class QPushButton;

// One presented progress record: its owner on the bus and its dialog (none in automated runs).
class ReportHelper::ProgressEngine : public QObject, public Report::Details::ProgressViewBase
{
public:
    ProgressEngine(QWidget* parent, Report::Progress* progress, ReportHelper& helper);
    ~ProgressEngine() override;

    QProgressDialog* dialog() const { return m_dialog; }
    void updateValues();

protected:
    void changeRequested(Report::Progress* stored, Report::Progress* edited) override;
    void removeRequested(Report::Progress* progress) override;

private:
    void processText(Report::Progress* progress);
    void showIfFree();
    void cancel();

    Report::Progress* m_progress;
    QPointer<QProgressDialog> m_dialog;
    QPointer<QPushButton> m_cancelButton;
    Types::String m_label;
    Types::String m_title;
    Types::String m_cancelText;
    int m_total = 0;
    int m_passed = 0;
    std::unique_ptr<Vorlix::Util::Scheduler<ProgressEngine>> m_scheduler;
    ReportHelper& m_helper;
};
