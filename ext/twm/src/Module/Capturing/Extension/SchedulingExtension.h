#pragma once

#include "Extension/IExtension.h"
#include "Module/ICanQuit.h"

#include <libTWScheduler/ICaptureSchedulerSettings.h>
#include <libTWScheduler/IDurationLimiter.h>
#include <libTWScheduler/IScheduler.h>

#include <corebase/NotNull.h>

#include <memory>
#include <vector>

namespace Vorlix::Tarnwell {
class ConvertationSettings;
}
namespace Vorlix::Tarnwell::UI {
class ParentProvider;
}
namespace Vorlix::TW::PresetAction {
class IPreset;
}

namespace Vorlix::TW::Module::Capturing {

class IModule;

// Keeps the scheduler in step with the scheduler settings and runs the scheduled recordings through the
// capturing module's silent preset; after a scheduled or limited stop it suspends or powers off the computer
// when the user asked for it, and asks before quitting while a recording is scheduled.
// Notifications must arrive on the GUI thread: they stop the capture and show a box.
class SchedulingExtension : public Extension::IExtension,
                            public ICanQuit,
                            public Tarnwell::IDurationLimiterObserver,
                            public Tarnwell::ICaptureSchedulerSettingsObserver,
                            public Tarnwell::ISchedulerObserver
{
public:
    // A null collaborator throws std::logic_error. Hands the settings' schedule and on/off state to the scheduler.
    SchedulingExtension(std::shared_ptr<Tarnwell::IDurationLimiter> const& durationLimiter,
        std::shared_ptr<Tarnwell::IScheduler> const& scheduler,
        std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> const& schedulerSettings,
        std::shared_ptr<Tarnwell::ConvertationSettings> const& convertationSettings,
        std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider);
    ~SchedulingExtension() override;

    SchedulingExtension(SchedulingExtension const&) = delete;
    SchedulingExtension& operator=(SchedulingExtension const&) = delete;

    // Only the capturing module is taken.
    bool AttchToModule(std::weak_ptr<TW::Module::IModule> module) override;
    bool AttchToHandler(std::weak_ptr<TW::Module::IHandler> handler) override;

    void OnCaptureStopByUserLimit() override;
    void OnSchedulerEnabledChanged(bool value) override;
    void OnScheduleTimeChanged(std::vector<Tarnwell::RecordTime> const& value) override;
    void OnCaptureStartByScheduler() override;
    void OnCaptureStopByScheduler() override;

    // Asks the user while a recording is scheduled; true only on Close.
    bool CanQuit() const override;

private:
    std::shared_ptr<IModule> LockModule() const;

    NotNull<std::shared_ptr<Tarnwell::IDurationLimiter>> m_durationLimiter;
    NotNull<std::shared_ptr<Tarnwell::IScheduler>> m_scheduler;
    NotNull<std::shared_ptr<Tarnwell::ICaptureSchedulerSettings>> m_schedulerSettings;
    NotNull<std::shared_ptr<Tarnwell::ConvertationSettings>> m_convertationSettings;
    NotNull<std::shared_ptr<Tarnwell::UI::ParentProvider>> m_parentProvider;
    std::weak_ptr<IModule> m_module;
    std::shared_ptr<PresetAction::IPreset> m_silentPreset;
};

} // namespace Vorlix::TW::Module::Capturing
