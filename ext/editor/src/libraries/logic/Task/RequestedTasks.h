#pragma once

#include "Task/EndedTasks.h"
#include "Task/View.h"

#include <Util/Scheduler.h>

#include <QMap>

namespace Task {

// What a controller that runs one task per request of the bus keeps of each task: the requester it serves (the
// object its notifications are routed by) and its worker. A task that has ended is forgotten on a later turn of
// the event loop, never inside the task controller's own notification; the task controller deletes the task and
// its worker.
template <class Requester, class Worker>
class RequestedTasks : public View
{
protected:
    RequestedTasks()
        : m_forgetter(this, &RequestedTasks::forgetNow, 0)
    { }

    // Hands the task to the task controller, remembering whom it serves and with what.
    void addRequested(Object* task, Requester const* requester, Worker* worker)
    {
        m_requesters.insert(task, requester);
        m_workers.insert(task, worker);
        doAdd(task, false);
    }
    // Soon forgets the tasks that have ended by then.
    void forgetEnded() { m_forgetter.schedule(); }

    QMap<Object const*, Requester const*> m_requesters;
    QMap<Object const*, Worker*> m_workers;

private:
    void forgetNow()
    {
        cleanupEnded(m_requesters, [this](Object const* task) {
            m_workers.remove(task);
            m_requesters.remove(task);
            doRemove(task);
        });
    }

    Vorlix::Util::Scheduler<RequestedTasks> m_forgetter;
};

} // namespace Task
