#pragma once

#include "Task/Object.h"

namespace Task {

// Whether the task controller is done with a task: it was cancelled or it finished.
inline bool ended(Object const* task)
{
    return task->state == Object::Cancelled || task->state == Object::Finished;
}

// Calls `cleanup` on every task among the keys of `byTask` (a Qt map or hash) that has ended; the keys are
// taken first, so `cleanup` may remove entries.
template <class Map, class Cleanup> void cleanupEnded(Map const& byTask, Cleanup cleanup)
{
    auto const tasks = byTask.keys();
    for (Object const* task : tasks) {
        if (ended(task))
            cleanup(task);
    }
}

} // namespace Task
