#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <Util/HandOver.h>

namespace {

// Functions queued from a thread that goes on running, so nothing but the queue orders the two. The
// test delivers the queued calls itself, not through the event loop, whose wake-up descriptor would
// happen to order the threads for a race checker; under ThreadSanitizer a hand-over it cannot follow
// is a report. Several rounds, so the caller lets go of the queued function both before and after
// its call.
TEST(HandedOverCalls, AFunctionQueuedFromAnotherThreadReadsWhatTheCallerMadeForIt)
{
    constexpr int rounds = 20;
    QObject receiver;
    std::vector<std::string> seen;
    std::atomic<bool> done {false};
    std::thread caller([&] {
        for (int i = 0; i < rounds; ++i) {
            auto text = std::make_unique<std::string>("round " + std::to_string(i));
            Vorlix::Util::invokeHandedOver(&receiver, [&seen, text = std::move(text)] { seen.push_back(*text); });
        }
        while (!done.load())
            std::this_thread::yield();
    });
    const QDeadlineTimer deadline(30000);
    while (seen.size() < rounds && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
        std::this_thread::yield();
    }
    done = true;
    caller.join();
    ASSERT_EQ(seen.size(), std::size_t(rounds));
    for (int i = 0; i < rounds; ++i)
        EXPECT_EQ(seen[std::size_t(i)], "round " + std::to_string(i));
}

// An application's event filter sees an event before its receiver does, on the receiver's thread.
TEST(HandedOverCalls, AnApplicationEventFilterReadsAnEventPostedFromAnotherThreadInOrder)
{
    constexpr int rounds = 20;
    struct Filter : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::User)
                ++seen;
            return false;
        }
        int seen = 0;
    } filter;
    struct Receiver : QObject
    {
        void customEvent(QEvent*) override
        {
            Vorlix::Util::takeOverAt(this);
            ++taken;
        }
        int taken = 0;
    } receiver;
    QCoreApplication::instance()->installEventFilter(&filter);
    std::atomic<bool> done {false};
    std::thread poster([&] {
        for (int i = 0; i < rounds; ++i)
            Vorlix::Util::postHandedOver(&receiver, new QEvent(QEvent::User));
        while (!done.load())
            std::this_thread::yield();
    });
    const QDeadlineTimer deadline(30000);
    while (receiver.taken < rounds && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(&receiver, QEvent::User);
        std::this_thread::yield();
    }
    done = true;
    poster.join();
    QCoreApplication::instance()->removeEventFilter(&filter);
    EXPECT_EQ(receiver.taken, rounds);
    EXPECT_EQ(filter.seen, rounds);
}

} // namespace
