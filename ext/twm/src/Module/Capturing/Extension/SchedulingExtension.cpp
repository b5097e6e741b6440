#include "Module/Capturing/Extension/SchedulingExtension.h"

#include "Module/Capturing/IModule.h"

#include <PresetAction/Storage.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/AlertBox.h>
#include <libTWApp/SystemPower.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <timekit/SystemClock.h>

#include <QCoreApplication>
#include <QDateTime>

namespace Vorlix::TW::Module::Capturing {

namespace {

char const* const SILENT_PRESET_ID = "Capture-SilentCapture";

QString Tr(char const* text, char const* disambiguation = nullptr)
{
    return QCoreApplication::translate("Scheduler", text, disambiguation);
}

} // namespace

SchedulingExtension::SchedulingExtension(std::shared_ptr<Tarnwell::IDurationLimiter> const& durationLimiter,
    std::shared_ptr<Tarnwell::IScheduler> const& scheduler,
    std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> const& schedulerSettings,
    std::shared_ptr<Tarnwell::ConvertationSettings> const& convertationSettings,
    std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider)
    : m_durationLimiter(durationLimiter)
    , m_scheduler(scheduler)
    , m_schedulerSettings(schedulerSettings)
    , m_convertationSettings(convertationSettings)
    , m_parentProvider(parentProvider)
{
    m_durationLimiter->RegisterEventHandler(this);
    m_schedulerSettings->RegisterEventHandler(this);
    m_scheduler->RegisterEventHandler(this);
    m_scheduler->SetScheduleTime(m_schedulerSettings->GetSchedule());
    m_scheduler->SetSchedulerEnabled(m_schedulerSettings->IsSchedulerEnabled());
}

SchedulingExtension::~SchedulingExtension()
{
    m_scheduler->UnregisterEventHandler(this);
    m_schedulerSettings->UnregisterEventHandler(this);
    m_durationLimiter->UnregisterEventHandler(this);
}

bool SchedulingExtension::AttchToModule(std::weak_ptr<TW::Module::IModule> module)
{
    auto const locked = module.lock();
    auto const capturing = std::dynamic_pointer_cast<IModule>(locked);
    if (!capturing)
        return false;
    m_module = capturing;
    // The module's own presets, so the silent one runs exactly as the module would run it.
    PresetAction::Storage storage;
    capturing->RegisterPresetActions(storage);
    m_silentPreset = storage.Get(SILENT_PRESET_ID);
    return true;
}

bool SchedulingExtension::AttchToHandler(std::weak_ptr<TW::Module::IHandler>)
{
    return false;
}

void SchedulingExtension::OnCaptureStopByUserLimit()
{
    auto const module = LockModule();
    if (!module)
        return;
    module->StopCapture();
    switch (m_convertationSettings->GetConvertationFinishAction()) {
    case Tarnwell::ConvertationFinishAction::Sleep:
        Util::HibernateSystem();
        break;
    case Tarnwell::ConvertationFinishAction::TurnOff:
        Util::TurnOffSystem();
        break;
    default:
        break;
    }
}

void SchedulingExtension::OnSchedulerEnabledChanged(bool value)
{
    if (!LockModule())
        return;
    m_scheduler->SetSchedulerEnabled(value);
}

void SchedulingExtension::OnScheduleTimeChanged(std::vector<Tarnwell::RecordTime> const& value)
{
    if (!LockModule())
        return;
    m_scheduler->SetScheduleTime(value);
    m_scheduler->SetSchedulerEnabled(m_schedulerSettings->IsSchedulerEnabled());
}

void SchedulingExtension::OnCaptureStartByScheduler()
{
    if (!LockModule() || !m_silentPreset)
        return;
    m_silentPreset->Activate();
}

void SchedulingExtension::OnCaptureStopByScheduler()
{
    OnCaptureStopByUserLimit();
}

bool SchedulingExtension::CanQuit() const
{
    if (!m_scheduler->IsSchedulerEnabled())
        return true;
    auto const planned = m_scheduler->GetScheduleTime();
    if (planned.empty())
        return true;

    QDateTime const start = QDateTime::fromSecsSinceEpoch(
        static_cast<qint64>(Time::SystemClock::ToTimeT(planned.front().start)), Qt::LocalTime);
    QString const text = Tr("A recording is scheduled for %1 on %2", "%1 - time; %2 - date")
                             .arg(start.time().toString(Tr("hh:mm")), start.date().toString(Tr("dd/MM/yyyy")));
    App::AlertBox box(2, QString(), text, QMessageBox::Close | QMessageBox::Cancel, m_parentProvider->GetParent(),
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.Exec() == QMessageBox::Close;
}

std::shared_ptr<IModule> SchedulingExtension::LockModule() const
{
    return m_module.lock();
}

} // namespace Vorlix::TW::Module::Capturing
