#include <memory>
#include <thread>

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <Util/Scheduler.h>

using Vorlix::Util::Scheduler;

namespace {

class Target
{
public:
    Target()
        : scheduler(this, &Target::run, 0)
    { }

    void run()
    {
        ++calls;
        thread = QThread::currentThread();
        if (rescheduleOnce) {
            rescheduleOnce = false;
            scheduler.schedule();
        }
    }

    int calls = 0;
    bool rescheduleOnce = false;
    QThread* thread = nullptr;
    Scheduler<Target> scheduler;
};

TEST(UtilSchedulerTest, RequestsOfOneTurnGiveOneCall)
{
    Target target;
    target.scheduler.schedule();
    target.scheduler.schedule();
    target.scheduler.schedule();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.calls > 0; }, 10000));
    QTest::qWait(20);
    EXPECT_EQ(target.calls, 1);
}

TEST(UtilSchedulerTest, ScheduleFromTheCallGivesOneMoreLater)
{
    Target target;
    target.rescheduleOnce = true;
    target.scheduler.schedule();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.calls == 2; }, 10000));
    QTest::qWait(20);
    EXPECT_EQ(target.calls, 2);
}

// Pending from the first request until its call has run; a request made by the call is pending in turn.
TEST(UtilSchedulerTest, PendingFromTheRequestUntilItsCallHasRun)
{
    for (bool const again : {false, true}) {
        SCOPED_TRACE(again);
        Target target;
        target.rescheduleOnce = again;
        EXPECT_FALSE(target.scheduler.isPending());
        target.scheduler.schedule();
        target.scheduler.schedule();
        EXPECT_TRUE(target.scheduler.isPending());
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.calls > 0; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !target.scheduler.isPending(); }, 10000));
        EXPECT_EQ(target.calls, again ? 2 : 1);
    }
}

TEST(UtilSchedulerTest, DestroyedWhilePendingMakesNoCall)
{
    int calls = 0;
    struct Counter
    {
        int* calls;
        void run() { ++*calls; }
    } counter {&calls};
    {
        auto scheduler = std::make_unique<Scheduler<Counter>>(&counter, &Counter::run, 10);
        scheduler->schedule();
        QCoreApplication::processEvents(); // the timer is now pending
    }
    QTest::qWait(40);
    EXPECT_EQ(calls, 0);
}

TEST(UtilSchedulerTest, ScheduleFromAWorkerCallsOnTheCreatingThread)
{
    Target target;
    std::thread worker([&] { target.scheduler.schedule(); });
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.calls == 1; }, 10000));
    EXPECT_EQ(target.thread, QThread::currentThread());
}

} // namespace
