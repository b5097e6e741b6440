#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <corebase/Exception.h>
#include <rtengine/CJobExecutor.h>
#include <rtengine/PlayerCoreImpl.h>
#include <rtengine/PlayerEvent.h>
#include <rtengine/PlayerJobs.h>
#include <rtengine/ThreadJobBase.h>

using namespace Vorlix::Player;

namespace {

// What the jobs of one test did, in order.
struct Journal
{
    std::mutex mutex;
    std::vector<std::string> ran;
    std::atomic<int> released {0};

    void add(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ran.push_back(name);
    }
    std::vector<std::string> entries()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }
};

class NamedJob : public ThreadJobBase
{
public:
    NamedJob(Journal& journal, std::string kind, std::string name, bool replaceable = true, bool throws = false)
        : ThreadJobBase(std::move(kind))
        , m_journal(journal)
        , m_name(std::move(name))
        , m_replaceable(replaceable)
        , m_throws(throws)
    { }
    ~NamedJob() override { ++m_journal.released; }
    void DoJob() override
    {
        m_journal.add(m_name);
        if (m_throws)
            throw Vorlix::RuntimeException("job failed");
    }
    bool CanBeReplaced(IThreadJob*) override { return m_replaceable; }

private:
    Journal& m_journal;
    std::string m_name;
    bool m_replaceable;
    bool m_throws;
};

// Holds the worker until released, so that later jobs stay queued.
class BlockingJob : public ThreadJobBase
{
public:
    BlockingJob()
        : ThreadJobBase("blocking")
        , started(PlayerCreateEvent(true, false))
        , go(PlayerCreateEvent(true, false))
    { }
    ~BlockingJob() override = default;
    void DoJob() override
    {
        started->setEvent();
        go->wait(PlayerEvent::Infinite);
    }
    // Not owned by the job: the test keeps the events beyond the job's release.
    PlayerEvent* started;
    PlayerEvent* go;
};

class JobExecutorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(executor.Start(2)); }

    void block()
    {
        auto* job = new BlockingJob();
        started = job->started;
        go = job->go;
        ASSERT_TRUE(executor.SetJob(job, false, false));
        ASSERT_TRUE(started->wait(10000));
    }
    void unblock() { go->setEvent(); }
    void TearDown() override
    {
        if (go)
            go->setEvent();
        executor.WaitForQueueTermination();
        executor.Stop();
        PlayerCloseHandle(started);
        PlayerCloseHandle(go);
    }

    Journal journal;
    CJobExecutor executor;
    PlayerEvent* started = nullptr;
    PlayerEvent* go = nullptr;
};

TEST_F(JobExecutorTest, NewerJobsReplaceQueuedOnesOfTheirKind)
{
    block();
    for (const char* name : {"start1", "start2", "start3", "stop1", "stop2"})
        ASSERT_TRUE(executor.SetJob(new NamedJob(journal, "control", name), false, true));
    ASSERT_TRUE(executor.SetJob(new NamedJob(journal, "position", "pos"), false, true));
    EXPECT_EQ(executor.GetJobCount(), 2u);
    unblock();
    executor.WaitForQueueTermination();
    EXPECT_EQ(journal.entries(), (std::vector<std::string> {"stop2", "pos"}));
    EXPECT_EQ(journal.released, 6);
}

TEST_F(JobExecutorTest, RefusingJobStaysNextToNewerOne)
{
    block();
    executor.SetJob(new NamedJob(journal, "stop", "end", false), false, false);
    executor.SetJob(new NamedJob(journal, "stop", "newer"), false, true);
    EXPECT_EQ(executor.GetJobCount(), 2u);
    unblock();
    executor.WaitForQueueTermination();
    EXPECT_EQ(journal.entries(), (std::vector<std::string> {"end", "newer"}));
}

TEST_F(JobExecutorTest, ToFrontGoesAheadOfQueuedButNotOfRunning)
{
    block();
    executor.SetJob(new NamedJob(journal, "a", "first"), false, false);
    executor.SetJob(new NamedJob(journal, "b", "urgent"), true, false);
    unblock();
    executor.WaitForQueueTermination();
    EXPECT_EQ(journal.entries(), (std::vector<std::string> {"urgent", "first"}));
}

TEST_F(JobExecutorTest, InstanceIdsCountFromOneAndCancelAndMove)
{
    block(); // the blocking job has id 1
    auto* second = new NamedJob(journal, "x", "second");
    auto* third = new NamedJob(journal, "y", "third");
    auto* fourth = new NamedJob(journal, "z", "fourth");
    executor.SetJob(second, false, false);
    executor.SetJob(third, false, false);
    executor.SetJob(fourth, false, false);
    EXPECT_EQ(second->GetJobInstanceId(), 2u);
    EXPECT_EQ(third->GetJobInstanceId(), 3u);
    EXPECT_EQ(fourth->GetJobInstanceId(), 4u);

    EXPECT_TRUE(executor.CancelJob(3));
    EXPECT_FALSE(executor.CancelJob(3));
    executor.MoveJobToBegin(4);
    unblock();
    executor.WaitForQueueTermination();
    EXPECT_EQ(journal.entries(), (std::vector<std::string> {"fourth", "second"}));

    // Already run: nothing to cancel, and the queue still reads as empty.
    EXPECT_FALSE(executor.CancelJob(2));
    executor.WaitForQueueTermination();
    EXPECT_EQ(journal.released, 3);
}

TEST_F(JobExecutorTest, ThrowingJobIsAbandonedAndTheNextRuns)
{
    executor.SetJob(new NamedJob(journal, "a", "fails", true, true), false, false);
    executor.SetJob(new NamedJob(journal, "b", "next"), false, false);
    executor.WaitForQueueTermination();
    EXPECT_EQ(journal.entries(), (std::vector<std::string> {"fails", "next"}));
}

TEST_F(JobExecutorTest, StopRunsQueuedJobsThenRefusesNewOnes)
{
    block();
    executor.SetJob(new NamedJob(journal, "a", "queued"), false, false);
    unblock();
    executor.Stop();
    EXPECT_EQ(journal.entries(), (std::vector<std::string> {"queued"}));

    NamedJob refused(journal, "a", "late");
    EXPECT_FALSE(executor.SetJob(&refused, false, false));
    EXPECT_EQ(refused.GetJobInstanceId(), 0u);
    EXPECT_FALSE(executor.SetJob(nullptr, false, false));
}

TEST(JobPriorityExecutorTest, SmallerKeysFirstAndEqualKeysInQueuingOrder)
{
    Journal journal;
    CJobPriorityExecutor executor;
    ASSERT_TRUE(executor.Start(2));
    auto* blocking = new BlockingJob();
    PlayerEvent* started = blocking->started;
    PlayerEvent* go = blocking->go;
    executor.SetJob(-100, blocking, false);
    ASSERT_TRUE(started->wait(10000));
    executor.SetJob(5, new NamedJob(journal, "a", "five-a"), false);
    executor.SetJob(5, new NamedJob(journal, "b", "five-b"), false);
    executor.SetJob(1, new NamedJob(journal, "c", "one"), false);
    auto* last = new NamedJob(journal, "d", "moved");
    executor.SetJob(9, last, false);
    executor.MoveJobToBegin(last->GetJobInstanceId());
    EXPECT_EQ(executor.GetJobCount(), 4u);
    go->setEvent();
    executor.WaitForQueueTermination();
    executor.Stop();
    EXPECT_EQ(journal.entries(), (std::vector<std::string> {"moved", "one", "five-a", "five-b"}));
    PlayerCloseHandle(started);
    PlayerCloseHandle(go);
}

TEST(PlayerJobsTest, KindsAndReplacement)
{
    Vorlix::RefPtr<PlayerCoreImpl> core(new PlayerCoreImpl());
    PlayControlJob start(core, PlayControlJob::ActionStart);
    PlayControlJob next(core, PlayControlJob::ActionNextFrame);
    StopInternalJob stop(core);
    StopInternalJob laterStop(core);
    SetPositionJob position(core, 1000);

    EXPECT_EQ(start.GetGUID(), next.GetGUID()) << "every control action is one kind";
    EXPECT_TRUE(start.CanBeReplaced(&next));
    EXPECT_FALSE(stop.CanBeReplaced(&laterStop));
    EXPECT_TRUE(position.CanBeReplaced(&position));
    EXPECT_NE(position.GetGUID(), start.GetGUID());
    EXPECT_EQ(stop.GetGUID(), "14B457A7-29FC-448F-B1E4-8F62B7DB5DA7");
    EXPECT_EQ(start.GetGUID(), "AB3D0A87-3BC6-48B8-9072-3388C403DE87");
    EXPECT_EQ(position.GetGUID(), "78EEF1EC-A628-4AEE-B20E-5ADC46ACC089");
}

TEST(PlayerJobsTest, UnknownControlActionDoesNothing)
{
    Vorlix::RefPtr<PlayerCoreImpl> core(new PlayerCoreImpl());
    PlayControlJob job(core, 7);
    job.DoJob();
    EXPECT_EQ(core->GetStatus(), IPlayerControl::StatusStopped);
}

} // namespace
