#include "Module/Capturing/Executer/Checker/ScheduledCapture.h"

#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/AlertBox.h>
#include <libTWScheduler/IScheduler.h>
#include <timekit/SystemClock.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>

#include <glog/logging.h>

#include <algorithm>

namespace Vorlix::TW::Module::Capturing {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CaptureControllerWrapper", text);
}

} // namespace

ScheduledCapture::ScheduledCapture(std::shared_ptr<Tarnwell::IScheduler> const& scheduler,
    std::shared_ptr<Time::ISystemClock> const& clock, std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent)
    : m_scheduler(scheduler)
    , m_clock(clock)
    , m_parent(parent)
{ }

bool ScheduledCapture::Check()
{
    const std::int64_t nowUs = m_clock->Now().time_since_epoch().count();
    const auto planned = m_scheduler->GetScheduleTime();
    const auto colliding = std::find_if(planned.begin(), planned.end(),
        [limit = nowUs + HorizonUs](Tarnwell::RecordTime const& record) { return record.start < limit; });
    if (colliding == planned.end())
        return true;

    const QString time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(m_clock->ToTimeT(colliding->start)))
                             .time()
                             .toString(Tr("hh:mm:ss"));
    const QString text = Tr("Comrade through %1 you schedule recording if you will be in this moment, something to "
                            "write, it will not start.")
                             .arg(time);
    App::AlertBox box(0, QString(), text, QMessageBox::NoButton, m_parent->GetParent(),
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.addButton(Tr("Start Capture"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(Tr("Cancel"), QMessageBox::RejectRole);
    box.Exec();

    if (box.clickedButton() != cancel)
        return true;
    LOG(INFO) << __PRETTY_FUNCTION__ << ": cancel start capture";
    return false;
}

} // namespace Vorlix::TW::Module::Capturing
