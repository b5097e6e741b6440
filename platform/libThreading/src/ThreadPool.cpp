#include "libThreading/ThreadPool.h"

#include <QRunnable>
#include <QThreadPool>

namespace Vorlix::Core {

namespace {

class Task final : public QRunnable
{
public:
    explicit Task(std::function<void()> task)
        : m_task(std::move(task))
    { }
    void run() override
    {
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
