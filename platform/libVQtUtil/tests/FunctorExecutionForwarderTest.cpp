#include <atomic>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <libVQtUtil/FunctorExecutionForwarder.h>

using Vorlix::Util::FunctorExecutionForwarder;

TEST(FunctorExecutionForwarderTest, FunctionsForwardedFromAnotherThreadRunOnTheCreatorsThreadInOrder)
{
    FunctorExecutionForwarder forwarder;
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            forwarder.Forward([&, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
        }
        forwarder.Forward(nullptr); // ignored
    });
    worker.join();
    EXPECT_TRUE(order.empty()); // nothing runs before the creator's event loop turns
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, 10000));
    EXPECT_EQ(order, (std::vector<int> {0, 1, 2}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST(FunctorExecutionForwarderTest, FunctionsStillQueuedWhenTheForwarderDiesAreDropped)
{
    auto forwarder = std::make_unique<FunctorExecutionForwarder>();
    bool ran = false;
    std::thread([&] { forwarder->Forward([&] { ran = true; }); }).join();
    forwarder.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}
