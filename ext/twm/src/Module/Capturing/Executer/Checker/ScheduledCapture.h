#pragma once

#include "Module/Capturing/Executer/Checker/IChecker.h"

#include <corebase/NotNull.h>

#include <cstdint>
#include <memory>

namespace Vorlix::Tarnwell {
class IScheduler;
}
namespace Vorlix::Tarnwell::UI {
class ParentProvider;
}
namespace Vorlix::Time {
class ISystemClock;
}

namespace Vorlix::TW::Module::Capturing {

// Warns when a planned recording would begin while this one runs.
class ScheduledCapture : public IChecker
{
public:
    // How far ahead a planned recording counts as colliding, in microseconds (three hours).
    static constexpr std::int64_t HorizonUs = 10800000000LL;

    // A null service throws std::logic_error.
    ScheduledCapture(std::shared_ptr<Tarnwell::IScheduler> const& scheduler,
        std::shared_ptr<Time::ISystemClock> const& clock, std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent);

    // The first planned recording that starts before now plus the horizon (past ones included) is shown;
    // "Cancel" refuses, anything else lets the start go on.
    bool Check() override;

private:
    NotNull<std::shared_ptr<Tarnwell::IScheduler>> m_scheduler;
    NotNull<std::shared_ptr<Time::ISystemClock>> m_clock;
    NotNull<std::shared_ptr<Tarnwell::UI::ParentProvider>> m_parent;
};

} // namespace Vorlix::TW::Module::Capturing
