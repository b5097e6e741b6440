#include "libThreading/ThreadPool.h"

#include <QRunnable>
#include <QThreadPool>

#include <Util/HandOver.h>

namespace Vorlix::Core {

namespace {

// The pool hands a task to its thread under Qt's futex locks, which race checkers cannot see: the
// task is handed over when made and taken over when it runs.
class Task final : public QRunnable
{
public:
    explicit Task(std::function<void()> task)
        : m_task(std::move(task))
    {
        Vorlix::Util::handOverTo(this);
    }
    void run() override
    {
        Vorlix::Util::takeOverAt(this);
        if (m_task)
            m_task();
    }

private:
    std::function<void()> m_task;
};

class GlobalPool final : public IThreadPool
{
public:
    void AddTask(std::function<void()> task) override { QThreadPool::globalInstance()->start(new Task(std::move(task))); }
};

} // namespace

IThreadPool* GetGlobalThreadPool()
{
    static GlobalPool pool;
    return &pool;
}

} // namespace Vorlix::Core
