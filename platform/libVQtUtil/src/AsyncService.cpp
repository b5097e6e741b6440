#include "libVQtUtil/AsyncService.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include <QEvent>

#include <glog/logging.h>

#include <Util/HandOver.h>

namespace Vorlix::Util {

namespace {

// A finished task's completion, on its way to the service's thread.
class CompletionEvent : public QEvent
{
public:
    explicit CompletionEvent(std::function<void()> call)
        : QEvent(QEvent::User)
        , call(std::move(call))
    { }

    // Qt may delete it undelivered, at the end of the program.
    ~CompletionEvent() override { takeOverAt(this); }

    std::function<void()> call;
};

// Runs the completions on the service's thread. Posted events, not queued calls: the worker's results
// are handed over where it posts and taken over where they are read, which race checkers can follow
// through Qt's queue. A child of the service, so completions not yet delivered die with it.
class CompletionTaker : public QObject
{
public:
    explicit CompletionTaker(QObject* parent)
        : QObject(parent)
    { }

    ~CompletionTaker() override { takeOverAt(this); }

protected:
    void customEvent(QEvent* event) override
    {
        takeOverAt(this);
        static_cast<CompletionEvent*>(event)->call();
    }
};

} // namespace

struct AsyncService::Impl
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<TaskPtr> queue;
    bool stopping = false;
    bool running = false;
    std::weak_ptr<QObject> attached;
    bool hasAttachment = false;
    QObject* taker = nullptr;
    std::thread worker;

    void loop();
    void execute(const TaskPtr& task);
};

struct AsyncService::Task::State
{
    std::weak_ptr<AsyncService::Impl> service;
    std::atomic<bool> started {false};
    std::atomic<bool> cancelled {false};
    std::atomic<double> progress {0.0};
};

void AsyncService::Reporter::report(double progress)
{
    m_task.m_state->progress = progress;
}

bool AsyncService::Reporter::isCancelled() const
{
    return m_task.isCancelled();
}

AsyncService::Task::Task(Work work)
    : m_state(std::make_shared<State>())
    , m_work(std::move(work))
{ }

void AsyncService::Task::setCompletion(Completion completion)
{
    m_completion = std::move(completion);
}

void AsyncService::Task::cancel()
{
    m_state->cancelled = true;
}

bool AsyncService::Task::isCancelled() const
{
    return m_state->cancelled;
}

double AsyncService::Task::progress() const
{
    return m_state->progress;
}

bool AsyncService::Task::run()
{
    std::shared_ptr<Impl> service = m_state->service.lock();
    if (!service)
        return false;
    TaskPtr self = weak_from_this().lock();
    if (!self || m_state->started.exchange(true))
        return false;
    {
        std::lock_guard<std::mutex> lock(service->mutex);
        if (service->stopping)
            return false;
        service->queue.push_back(std::move(self));
    }
    service->wake.notify_one();
    return true;
}

AsyncService::AsyncService(QObject* parent)
    : QObject(parent)
    , m_impl(std::make_shared<Impl>())
{
    m_impl->taker = new CompletionTaker(this);
    m_impl->worker = std::thread([impl = m_impl.get()] { impl->loop(); });
}

AsyncService::~AsyncService()
{
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->stopping = true;
        m_impl->queue.clear();
    }
    m_impl->wake.notify_all();
    if (m_impl->worker.joinable())
        m_impl->worker.join();
    // Completions posted to this object die with it.
}

void AsyncService::post(const TaskPtr& task)
{
    if (task)
        task->m_state->service = m_impl;
}

void AsyncService::attach(const std::shared_ptr<QObject>& object)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->attached = object;
    m_impl->hasAttachment = static_cast<bool>(object);
}

bool AsyncService::isBusy() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->running || !m_impl->queue.empty();
}

void AsyncService::Impl::loop()
{
    for (;;) {
        TaskPtr task;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            task = queue.front();
            queue.pop_front();
            running = true;
        }
        execute(task);
        {
            std::lock_guard<std::mutex> lock(mutex);
            running = false;
        }
    }
}

void AsyncService::Impl::execute(const TaskPtr& task)
{
    std::shared_ptr<QObject> keepAlive;
    bool skip = task->isCancelled();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (hasAttachment) {
            keepAlive = attached.lock();
            skip = skip || !keepAlive;
        }
    }
    if (!skip && task->m_work) {
        Reporter reporter(*task);
        try {
            task->m_work(reporter);
        } catch (const std::exception& error) {
            task->m_failed = true;
            task->m_error = error.what();
            LOG(ERROR) << "Background operation failed: " << task->m_error;
        } catch (...) {
            task->m_failed = true;
            task->m_error = "unknown exception";
            LOG(ERROR) << "Background operation failed with an unknown exception";
        }
    }
    keepAlive.reset();
    auto* completion = new CompletionEvent([task] {
        if (task->m_completion)
            task->m_completion();
    });
    handOverTo(completion);
    postHandedOver(taker, completion);
}

} // namespace Vorlix::Util
