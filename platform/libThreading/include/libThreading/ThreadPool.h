#pragma once

#include <functional>

namespace Vorlix::Core {

class IThreadPool
{
public:
    // Runs `task` on a pool thread, soon; does not wait for it.
    virtual void AddTask(std::function<void()> task) = 0;

protected:
    virtual ~IThreadPool() = default;
};

// The one pool of the process (Qt's global pool), alive until the process ends.
IThreadPool* GetGlobalThreadPool();

} // namespace Vorlix::Core
