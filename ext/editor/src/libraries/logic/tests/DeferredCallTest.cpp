#include "TaskTestSupport.h"

#include <Util/Scheduler.h>

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using TaskTest::settle;
using TaskTest::waitUntil;

namespace {

// An owner holding one scheduler, as the task queues and engines do.
class Owner
{
public:
    explicit Owner(int intervalMs = 0)
        : scheduler(this, &Owner::run, intervalMs)
    { }

    void run()
    {
        ++calls;
        callThread = QThread::currentThread();
        if (again) {
            again = false;
            scheduler.schedule();
        }
    }

    Vorlix::Util::Scheduler<Owner> scheduler;
    int calls = 0;
    bool again = false;
    QThread* callThread = nullptr;
};

} // namespace

TEST(DeferredCall, CoalescesEveryRequestMadeBeforeTheTimerFires)
{
    Owner owner;
    owner.scheduler.schedule();
    owner.scheduler.schedule();
    owner.scheduler.schedule();
    EXPECT_EQ(owner.calls, 0);
    ASSERT_TRUE(waitUntil([&] { return owner.calls == 1; }));
    settle();
    EXPECT_EQ(owner.calls, 1);

    // A request from inside the call is kept for a later one.
    owner.again = true;
    owner.scheduler.schedule();
    ASSERT_TRUE(waitUntil([&] { return owner.calls == 3; }));
    settle();
    EXPECT_EQ(owner.calls, 3);
}

TEST(DeferredCall, CallsOnTheConstructingThreadWhateverThreadAsks)
{
    Owner owner;
    std::unique_ptr<QThread> worker(QThread::create([&owner] {
        for (int k = 0; k < 100; ++k)
            owner.scheduler.schedule();
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(20000));
    ASSERT_TRUE(waitUntil([&] { return owner.calls >= 1; }));
    settle();
    EXPECT_EQ(owner.callThread, QThread::currentThread());
    // All hundred were queued before this thread delivered the first, so they make one burst.
    EXPECT_EQ(owner.calls, 1);
}

TEST(DeferredCall, DestroyingTheOwnerWhileATimerIsPendingMakesNoCall)
{
    bool called = false;
    struct Probe
    {
        explicit Probe(bool& called)
            : called(called)
            , scheduler(this, &Probe::run, 10)
        { }
        void run() { called = true; }
        bool& called;
        Vorlix::Util::Scheduler<Probe> scheduler;
    };
    {
        auto probe = std::make_unique<Probe>(called);
        probe->scheduler.schedule();
        // Delivered: the timer is now pending.
        settle();
    }
    Owner later(20);
    later.scheduler.schedule();
    ASSERT_TRUE(waitUntil([&] { return later.calls == 1; }));
    EXPECT_FALSE(called);
}
