#pragma once

#include <atomic>

namespace Vorlix::CaptuRE::AVCHD {

namespace TaskState {
enum Values : int {
    Running = 0,
    CancelRequested = 1,
    Idle = 2,
};
}

using TaskStateFlag = std::atomic<TaskState::Values>;

} // namespace Vorlix::CaptuRE::AVCHD
