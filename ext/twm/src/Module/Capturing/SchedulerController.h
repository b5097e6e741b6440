#pragma once

#include <libTWScheduler/ICaptureSchedulerSettings.h>

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace Vorlix::Tarnwell {
class IUiSettings;
}

namespace Vorlix::Time {
class ISystemClock;
}

namespace Vorlix::TW::Module::Capturing {

namespace UI {
class VideoPanel;
}

// Shows on the configuring panel, once a second, how long remains until the next scheduled recording. Once
// less than the countdown remains it shows 0 and stops: the countdown window takes over from there.
// GUI thread only.
class SchedulerController : public Tarnwell::ICaptureSchedulerSettingsObserver
{
public:
    // The configuring panel, or null while the configuring state has no UI yet.
    using PanelSource = std::function<UI::VideoPanel*()>;

    // `receiver` owns the tick connection (it outlives this object). Throws std::logic_error on a null
    // settings pointer or clock.
    SchedulerController(QObject& receiver, std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> const& settings,
        std::shared_ptr<Tarnwell::IUiSettings> const& uiSettings, PanelSource panel,
        std::shared_ptr<Time::ISystemClock const> clock);
    ~SchedulerController() override;
    SchedulerController(SchedulerController const&) = delete;
    SchedulerController& operator=(SchedulerController const&) = delete;

    // The indicator shows the schedule whether or not the scheduler follows it.
    void OnSchedulerEnabledChanged(bool value) override;
    void OnScheduleTimeChanged(std::vector<Tarnwell::RecordTime> const& times) override;

    // One tick: hands the remaining time to the panel.
    void UpdateScheduleIndicator();

    // Microseconds since the epoch; 0 with nothing scheduled.
    std::int64_t NextStartUs() const { return m_nextStartUs; }
    bool IsTicking() const { return m_timer.isActive(); }
    int TickIntervalMs() const { return m_timer.interval(); }

private:
    std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> m_settings;
    std::shared_ptr<Tarnwell::IUiSettings> m_uiSettings;
    PanelSource m_panel;
    std::shared_ptr<Time::ISystemClock const> m_clock;
    QTimer m_timer;
    std::int64_t m_nextStartUs = 0;
};

} // namespace Vorlix::TW::Module::Capturing
