#include "Task/TaskEngine.h"

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <Util/HandOver.h>

#include <exception>

namespace Task {

Controller::TaskQueue::Engine::Engine(TaskQueue& queue, Task::Object::Executor* executor)
    : m_queue(queue)
    , m_executor(executor)
    , m_scheduler(this, &Engine::scheduled, 0)
{ }

Controller::TaskQueue::Engine::~Engine() = default;

void Controller::TaskQueue::Engine::report(double progress)
{
    bool stored = false;
    bool cancelled = false;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        if (progress >= 0.0 && progress <= 1.0 && progress != m_progress) {
            m_progress = progress;
            stored = true;
        }
        cancelled = m_cancelled;
    }
    if (stored)
        m_scheduler.schedule();
    if (cancelled)
        throw Task::Object::Cancel();
}

void Controller::TaskQueue::Engine::cancel()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_cancelled = true;
}

double Controller::TaskQueue::Engine::progress() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_progress;
}

void Controller::TaskQueue::Engine::customEvent(QEvent*)
{
    // The run was handed over from the GUI thread.
    Vorlix::Util::takeOverAt(this);
    bool cancelled = false;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        cancelled = m_cancelled;
    }
    if (!cancelled && m_executor) {
        try {
            m_executor->execute(this);
        } catch (Task::Object::Cancel const&) {
        } catch (std::exception const& error) {
            // A failing executor must not take the program down; its run ends as any other.
            LOG(ERROR) << "Task executor failed: " << boost::diagnostic_information(error);
        } catch (...) {
            LOG(ERROR) << "Task executor failed: " << boost::current_exception_diagnostic_information();
        }
    }
    // Back to the GUI thread, which deletes the engine once it has delivered the end of the run: once
    // the end is marked the engine may go at any time, so nothing touches it after the lock is let go
    // (the GUI thread reads the mark under the same lock).
    moveToThread(m_scheduler.thread());
    std::lock_guard<std::mutex> locker(m_mutex);
    m_finished = true;
    m_scheduler.schedule();
}

void Controller::TaskQueue::Engine::scheduled()
{
    if (m_delivered)
        return;
    double progress = 0.0;
    bool cancelled = false;
    bool finished = false;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        progress = m_progress;
        cancelled = m_cancelled;
        finished = m_finished;
    }
    if (progress >= 0.0 && progress <= 1.0)
        m_queue.engineReported(this);
    if (finished) {
        m_delivered = true;
        // A hook of the progress delivery may just have cancelled the task.
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            cancelled = m_cancelled;
        }
        if (cancelled)
            m_queue.engineCancelled(this);
        else
            m_queue.engineFinished(this);
    }
}

} // namespace Task
