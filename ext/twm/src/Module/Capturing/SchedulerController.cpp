#include "Module/Capturing/SchedulerController.h"

#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"

#include <corebase/LogicError.h>
#include <libTWUserSettings/IUiSettings.h>
#include <timekit/SystemClock.h>

#include <algorithm>
#include <chrono>

namespace Vorlix::TW::Module::Capturing {

namespace {

template <class Pointer> Pointer const& Checked(Pointer const& pointer)
{
    if (!pointer)
        VORLIX_THROW_LOGIC("NotNull can not initialized by null");
    return pointer;
}

} // namespace

SchedulerController::SchedulerController(QObject& receiver,
    std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> const& settings,
    std::shared_ptr<Tarnwell::IUiSettings> const& uiSettings, PanelSource panel,
    std::shared_ptr<Time::ISystemClock const> clock)
    : m_settings(Checked(settings))
    , m_uiSettings(Checked(uiSettings))
    , m_panel(std::move(panel))
    , m_clock(Checked(clock))
{
    // A schedule stored while the scheduler is off is not counted down until it changes.
    if (m_settings->IsSchedulerEnabled())
        OnScheduleTimeChanged(m_settings->GetSchedule());
    m_timer.setInterval(1000);
    QObject::connect(&m_timer, &QTimer::timeout, &receiver, [this] { UpdateScheduleIndicator(); });
    m_settings->RegisterEventHandler(this);
}

SchedulerController::~SchedulerController()
{
    m_settings->UnregisterEventHandler(this);
}

void SchedulerController::OnSchedulerEnabledChanged(bool)
{ }

void SchedulerController::OnScheduleTimeChanged(std::vector<Tarnwell::RecordTime> const& times)
{
    // The notification's copy may already be stale: the settings' own schedule counts.
    std::vector<Tarnwell::RecordTime> const schedule = times.empty() ? times : m_settings->GetSchedule();
    if (schedule.empty()) {
        m_nextStartUs = 0;
        m_timer.stop();
        UpdateScheduleIndicator();
        return;
    }
    // The settings keep entries in the order they were given, so the next recording is the earliest one.
    m_nextStartUs = std::min_element(schedule.begin(), schedule.end(), [](auto const& a, auto const& b) {
        return a.start < b.start;
    })->start;
    m_timer.start();
}

void SchedulerController::UpdateScheduleIndicator()
{
    std::chrono::microseconds remaining(m_nextStartUs - m_clock->Now().time_since_epoch().count());
    if (m_uiSettings->IsShowCountdownWindow() && remaining < m_uiSettings->GetCountdownDuration()) {
        remaining = std::chrono::microseconds::zero();
        m_timer.stop();
    }
    if (UI::VideoPanel* panel = m_panel ? m_panel() : nullptr)
        panel->SetTimeToStartCapturingByScheduler(remaining);
}

} // namespace Vorlix::TW::Module::Capturing
