#pragma once

#include <list>
#include <map>

#include <rtengine/IThreadJob.h>
#include <rtengine/PlayerMutex.h>
#include <rtengine/PlayerThread.h>

namespace Vorlix::Player {

class PlayerEvent;

// One worker thread that runs queued jobs one after the other. After each wake-up the worker empties
// the whole queue; a Vorlix::Exception thrown by a job is swallowed and the next job runs.
class CJobExecutorBase
{
public:
    CJobExecutorBase();
    virtual ~CJobExecutorBase();
    CJobExecutorBase(const CJobExecutorBase&) = delete;
    CJobExecutorBase& operator=(const CJobExecutorBase&) = delete;

    // False when already started.
    bool Start(int priority);
    // Runs every job queued so far, then ends the worker. Always true.
    bool Stop();
    // Waits until the job with that id has finished, when it is the one running now.
    void WaitForJobTermination(unsigned long id);
    // Waits until the worker finds the queue empty.
    void WaitForQueueTermination();
    // The caller runs on the worker thread.
    bool IsWorkerThread() const;

    static unsigned ExecutorThreadFunc(PlayerThread* thread);

protected:
    // Removes and returns the next job, or null.
    virtual IThreadJob* GetJob() = 0;

    // Held by derived classes around their queue.
    mutable PlayerMutex m_queueMutex;
    PlayerEvent* m_queueEmptyEvent = nullptr;

    bool hasWorker() const { return static_cast<bool>(m_worker); }
    // The next instance id (under the queue mutex).
    unsigned long takeInstanceId() { return m_nextInstanceId++; }
    void jobQueued();
    void setQueueEmpty();

private:
    void drain();

    PlayerThreadPtr m_worker;
    boost::thread::id m_workerId;
    PlayerEvent* m_wakeEvent = nullptr;
    PlayerMutex m_drainMutex;
    PlayerMutex m_currentJobMutex;
    IThreadJob* m_currentJob = nullptr;
    bool m_stopRequested = false;
    unsigned long m_nextInstanceId = 1;
};

// Jobs in queuing order.
class CJobExecutor : public CJobExecutorBase
{
public:
    ~CJobExecutor() override;

    // Queues the job last, or first with `toFront`; with `replaceSameKind` queued jobs of the same kind
    // that agree to it are dropped. False (the job is not taken) for a null job or without a worker.
    bool SetJob(IThreadJob* job, bool toFront, bool replaceSameKind);
    bool CancelJob(unsigned long id);
    void MoveJobToBegin(const unsigned long& id);
    void ClearJobs();
    unsigned GetJobCount() const;

protected:
    IThreadJob* GetJob() override;

private:
    std::list<IThreadJob*> m_jobs;
};

// Jobs in ascending order of a priority key; equal keys run in queuing order.
class CJobPriorityExecutor : public CJobExecutorBase
{
public:
    ~CJobPriorityExecutor() override;

    bool SetJob(long long priority, IThreadJob* job, bool replaceSameKind);
    bool CancelJob(unsigned long id);
    void MoveJobToBegin(const unsigned long& id);
    void ClearJobs();
    unsigned GetJobCount() const;

protected:
    IThreadJob* GetJob() override;

private:
    std::map<long long, IThreadJob*> m_jobs;
};

} // namespace Vorlix::Player
