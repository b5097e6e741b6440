#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>

namespace Vorlix::Util {

// Runs work functions one after the other on a worker thread of its own and calls each task's
// completion on the thread that owns the service, after the work. A work function that throws is
// logged as a failure and its completion still runs. Destroying the service waits for the work that
// is running, discards tasks not started and drops completions not yet delivered.
class AsyncService : public QObject
{
    Q_OBJECT

public:
    class Task;
    using TaskPtr = std::shared_ptr<Task>;

    // Handed to each work function: progress and cancellation of its task.
    class Reporter
    {
    public:
        explicit Reporter(Task& task)
            : m_task(task)
        { }
        void report(double progress);
        bool isCancelled() const;

    private:
        Task& m_task;
    };

    // Held by a TaskPtr (std::make_shared) so that run() can queue it.
    class Task : public std::enable_shared_from_this<Task>
    {
    public:
        using Work = std::function<void(Reporter&)>;
        using Completion = std::function<void()>;

        explicit Task(Work work);

        void setCompletion(Completion completion);
        // Queues the task on the worker of the service it was posted to. False when it was not posted,
        // was already run, or its service is gone.
        bool run();
        // Asks a queued or running work to end; a queued work is then skipped.
        void cancel();
        bool isCancelled() const;

        // Valid once the completion runs.
        bool failed() const { return m_failed; }
        const std::string& error() const { return m_error; }
        double progress() const;

    private:
        friend class AsyncService;
        struct State;
        std::shared_ptr<State> m_state;
        Work m_work;
        Completion m_completion;
        bool m_failed = false;
        std::string m_error;
    };

    explicit AsyncService(QObject* parent = nullptr);
    ~AsyncService() override;

    // Binds the task to this service; it starts when its run() is called.
    void post(const TaskPtr& task);
    // Work runs only while `object` is alive and keeps it alive while it runs; once the object is gone,
    // work is skipped (completions still run).
    void attach(const std::shared_ptr<QObject>& object);
    // A task is queued or running.
    bool isBusy() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

} // namespace Vorlix::Util
