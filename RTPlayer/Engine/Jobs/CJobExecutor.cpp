#include "rtengine/CJobExecutor.h"

#include <algorithm>
#include <thread>

#include <corebase/Exception.h>

#include "rtengine/PlayerEvent.h"

namespace Vorlix::Player {

CJobExecutorBase::CJobExecutorBase() = default;

CJobExecutorBase::~CJobExecutorBase()
{
    Stop();
}

bool CJobExecutorBase::Start(int priority)
{
    PlayerThreadPtr worker;
    {
        PlayerMutexLock lock(&m_queueMutex);
        if (m_worker || m_wakeEvent)
            return false;
        m_stopRequested = false;
        m_wakeEvent = PlayerCreateEvent(false, false);
        m_queueEmptyEvent = PlayerCreateEvent(true, true);
        m_worker = PlayerCreateThread(0, &CJobExecutorBase::ExecutorThreadFunc, this, 1, &m_workerId);
        worker = m_worker;
    }
    PlayerSetThreadPriority(worker, priority);
    if (PlayerResumeThread(worker) != 1) {
        Stop();
        return false;
    }
    return true;
}

bool CJobExecutorBase::Stop()
{
    PlayerThreadPtr worker;
    {
        PlayerMutexLock lock(&m_queueMutex);
        worker = std::move(m_worker);
        m_worker.reset();
        if (worker)
            m_stopRequested = true;
    }
    if (worker) {
        PlayerSetEvent(m_wakeEvent);
        PlayerResumeThread(worker);
        PlayerWaitForSingleObject(worker, PlayerEvent::Infinite);
        PlayerCloseHandle(worker);
    }
    PlayerMutexLock lock(&m_queueMutex);
    PlayerCloseHandle(m_wakeEvent);
    PlayerCloseHandle(m_queueEmptyEvent);
    m_wakeEvent = nullptr;
    m_queueEmptyEvent = nullptr;
    return true;
}

void CJobExecutorBase::WaitForJobTermination(unsigned long id)
{
    for (;;) {
        {
            PlayerMutexLock lock(&m_queueMutex);
            if (!m_currentJob || m_currentJob->GetJobInstanceId() != id)
                return;
        }
        {
            // The worker holds this mutex while the job runs.
            PlayerMutexLock wait(&m_currentJobMutex);
        }
        // The worker may not have taken the job's mutex yet: look again.
        std::this_thread::yield();
    }
}

void CJobExecutorBase::WaitForQueueTermination()
{
    PlayerEvent* queueEmpty = nullptr;
    {
        PlayerMutexLock lock(&m_queueMutex);
        // The worker itself would wait for ever.
        if (!m_worker || PlayerGetCurrentThreadId() == m_workerId)
            return;
        queueEmpty = m_queueEmptyEvent;
    }
    PlayerWaitForSingleObject(queueEmpty, PlayerEvent::Infinite);
}

bool CJobExecutorBase::IsWorkerThread() const
{
    PlayerMutexLock lock(&m_queueMutex);
    return m_worker && PlayerGetCurrentThreadId() == m_workerId;
}

void CJobExecutorBase::jobQueued()
{
    PlayerResetEvent(m_queueEmptyEvent);
    PlayerSetEvent(m_wakeEvent);
}

void CJobExecutorBase::setQueueEmpty()
{
    PlayerSetEvent(m_queueEmptyEvent);
}

unsigned CJobExecutorBase::ExecutorThreadFunc(PlayerThread* thread)
{
    auto* executor = static_cast<CJobExecutorBase*>(thread->user);
    thread->block_while_paused();
    while (PlayerWaitForSingleObject(executor->m_wakeEvent, PlayerEvent::Infinite) == 1) {
        PlayerMutexLock drainLock(&executor->m_drainMutex);
        executor->drain();
        bool stop = false;
        {
            PlayerMutexLock lock(&executor->m_queueMutex);
            stop = executor->m_stopRequested;
        }
        if (stop)
            break;
    }
    return 0;
}

void CJobExecutorBase::drain()
{
    for (;;) {
        IThreadJob* job = nullptr;
        {
            PlayerMutexLock lock(&m_queueMutex);
            job = GetJob();
            if (!job) {
                setQueueEmpty();
                return;
            }
            m_currentJob = job;
        }
        // Never nested with the queue lock: a running job may queue further jobs.
        m_currentJobMutex.lock_mutex();
        try {
            job->DoJob();
        } catch (const Vorlix::Exception&) {
            // The request is lost; the next one runs.
        }
        // Released before the queue lock is taken again: the queue lock always comes first.
        m_currentJobMutex.unlock_mutex();
        {
            PlayerMutexLock lock(&m_queueMutex);
            m_currentJob = nullptr;
        }
        job->Release();
    }
}

// ---- CJobExecutor

CJobExecutor::~CJobExecutor()
{
    Stop();
    ClearJobs();
}

bool CJobExecutor::SetJob(IThreadJob* job, bool toFront, bool replaceSameKind)
{
    std::list<IThreadJob*> replaced;
    {
        PlayerMutexLock lock(&m_queueMutex);
        if (!job || !hasWorker())
            return false;
        if (replaceSameKind) {
            for (auto it = m_jobs.begin(); it != m_jobs.end();) {
                if ((*it)->GetGUID() == job->GetGUID() && (*it)->CanBeReplaced(job)) {
                    replaced.push_back(*it);
                    it = m_jobs.erase(it);
                } else {
                    ++it;
                }
            }
        }
        job->SetJobInstanceId(takeInstanceId());
        if (toFront)
            m_jobs.push_front(job);
        else
            m_jobs.push_back(job);
        jobQueued();
    }
    // Released outside the lock: a job's destructor may release the last reference to its target.
    for (IThreadJob* old : replaced)
        old->Release();
    return true;
}

IThreadJob* CJobExecutor::GetJob()
{
    PlayerMutexLock lock(&m_queueMutex);
    if (m_jobs.empty())
        return nullptr;
    IThreadJob* job = m_jobs.front();
    m_jobs.pop_front();
    return job;
}

bool CJobExecutor::CancelJob(unsigned long id)
{
    IThreadJob* cancelled = nullptr;
    {
        PlayerMutexLock lock(&m_queueMutex);
        const auto found = std::find_if(
            m_jobs.begin(), m_jobs.end(), [id](IThreadJob* job) { return job->GetJobInstanceId() == id; });
        if (found != m_jobs.end()) {
            cancelled = *found;
            m_jobs.erase(found);
        }
        if (m_jobs.empty())
            setQueueEmpty();
    }
    if (cancelled)
        cancelled->Release();
    return cancelled != nullptr;
}

void CJobExecutor::MoveJobToBegin(const unsigned long& id)
{
    PlayerMutexLock lock(&m_queueMutex);
    const auto found
        = std::find_if(m_jobs.begin(), m_jobs.end(), [id](IThreadJob* job) { return job->GetJobInstanceId() == id; });
    if (found == m_jobs.end() || found == m_jobs.begin())
        return;
    IThreadJob* job = *found;
    m_jobs.erase(found);
    m_jobs.push_front(job);
}

void CJobExecutor::ClearJobs()
{
    std::list<IThreadJob*> cleared;
    {
        PlayerMutexLock lock(&m_queueMutex);
        cleared.swap(m_jobs);
        setQueueEmpty();
    }
    for (IThreadJob* job : cleared)
        job->Release();
}

unsigned CJobExecutor::GetJobCount() const
{
    PlayerMutexLock lock(&m_queueMutex);
    return static_cast<unsigned>(m_jobs.size());
}

// ---- CJobPriorityExecutor

CJobPriorityExecutor::~CJobPriorityExecutor()
{
    Stop();
    ClearJobs();
}

bool CJobPriorityExecutor::SetJob(long long priority, IThreadJob* job, bool replaceSameKind)
{
    std::list<IThreadJob*> replaced;
    {
        PlayerMutexLock lock(&m_queueMutex);
        if (!job || !hasWorker())
            return false;
        if (replaceSameKind) {
            for (auto it = m_jobs.begin(); it != m_jobs.end();) {
                if (it->second->GetGUID() == job->GetGUID() && it->second->CanBeReplaced(job)) {
                    replaced.push_back(it->second);
                    it = m_jobs.erase(it);
                } else {
                    ++it;
                }
            }
        }
        job->SetJobInstanceId(takeInstanceId());
        long long key = priority;
        while (m_jobs.count(key))
            ++key;
        m_jobs.emplace(key, job);
        jobQueued();
    }
    for (IThreadJob* old : replaced)
        old->Release();
    return true;
}

IThreadJob* CJobPriorityExecutor::GetJob()
{
    PlayerMutexLock lock(&m_queueMutex);
    if (m_jobs.empty())
        return nullptr;
    IThreadJob* job = m_jobs.begin()->second;
    m_jobs.erase(m_jobs.begin());
    return job;
}

bool CJobPriorityExecutor::CancelJob(unsigned long id)
{
    IThreadJob* cancelled = nullptr;
    {
        PlayerMutexLock lock(&m_queueMutex);
        const auto found = std::find_if(
            m_jobs.begin(), m_jobs.end(), [id](const auto& entry) { return entry.second->GetJobInstanceId() == id; });
        if (found != m_jobs.end()) {
            cancelled = found->second;
            m_jobs.erase(found);
        }
        if (m_jobs.empty())
            setQueueEmpty();
    }
    if (cancelled)
        cancelled->Release();
    return cancelled != nullptr;
}

void CJobPriorityExecutor::MoveJobToBegin(const unsigned long& id)
{
    PlayerMutexLock lock(&m_queueMutex);
    const auto found = std::find_if(
        m_jobs.begin(), m_jobs.end(), [id](const auto& entry) { return entry.second->GetJobInstanceId() == id; });
    if (found == m_jobs.end() || found == m_jobs.begin())
        return;
    const long long key = m_jobs.begin()->first - 1;
    IThreadJob* job = found->second;
    m_jobs.erase(found);
    m_jobs.emplace(key, job);
}

void CJobPriorityExecutor::ClearJobs()
{
    std::map<long long, IThreadJob*> cleared;
    {
        PlayerMutexLock lock(&m_queueMutex);
        cleared.swap(m_jobs);
        setQueueEmpty();
    }
    for (auto& entry : cleared)
        entry.second->Release();
}

unsigned CJobPriorityExecutor::GetJobCount() const
{
    PlayerMutexLock lock(&m_queueMutex);
    return static_cast<unsigned>(m_jobs.size());
}

} // namespace Vorlix::Player
