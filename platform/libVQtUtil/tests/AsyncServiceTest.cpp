#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <libVQtUtil/AsyncService.h>

using Vorlix::Util::AsyncService;

namespace {

constexpr int WaitMs = 10000;

std::shared_ptr<AsyncService::Task> makeTask(
    AsyncService& service, AsyncService::Task::Work work, std::function<void()> completion)
{
    auto task = std::make_shared<AsyncService::Task>(std::move(work));
    service.post(task);
    task->setCompletion(std::move(completion));
    return task;
}

TEST(AsyncServiceTest, WorkRunsAwayAndCompletesOnTheOwnersThread)
{
    AsyncService service;
    QThread* workThread = nullptr;
    QThread* completionThread = nullptr;
    bool completed = false;
    auto task = makeTask(
        service,
        [&](AsyncService::Reporter& reporter) {
            reporter.report(0.5);
            workThread = QThread::currentThread();
        },
        [&] {
            completionThread = QThread::currentThread();
            completed = true;
        });
    EXPECT_TRUE(task->run());
    EXPECT_FALSE(task->run()) << "a task runs once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed; }, WaitMs));
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(completionThread, QThread::currentThread());
    EXPECT_FALSE(task->failed());
    EXPECT_DOUBLE_EQ(task->progress(), 0.5);
}

TEST(AsyncServiceTest, ThrowingWorkStillCompletes)
{
    AsyncService service;
    bool completed = false;
    auto task = makeTask(
        service, [](AsyncService::Reporter&) { throw std::runtime_error("engine refused"); },
        [&] { completed = true; });
    task->run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed; }, WaitMs));
    EXPECT_TRUE(task->failed());
    EXPECT_EQ(task->error(), "engine refused");
}

TEST(AsyncServiceTest, DestructionWaitsForRunningWorkAndDropsItsCompletion)
{
    std::atomic<bool> started {false};
    std::atomic<bool> finished {false};
    bool completed = false;
    {
        AsyncService service;
        auto task = makeTask(
            service,
            [&](AsyncService::Reporter&) {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                finished = true;
            },
            [&] { completed = true; });
        task->run();
        while (!started)
            std::this_thread::yield();
    }
    EXPECT_TRUE(finished);
    QTest::qWait(20);
    EXPECT_FALSE(completed);
}

TEST(AsyncServiceTest, WorkIsSkippedOnceTheAttachedObjectIsGone)
{
    AsyncService service;
    auto attached = std::make_shared<QObject>();
    service.attach(attached);
    attached.reset();
    bool ran = false;
    bool completed = false;
    auto task = makeTask(
        service, [&](AsyncService::Reporter&) { ran = true; }, [&] { completed = true; });
    task->run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed; }, WaitMs));
    EXPECT_FALSE(ran);

    AsyncService::Task unposted([](AsyncService::Reporter&) {});
    EXPECT_FALSE(unposted.run());
}

} // namespace
