#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <rtengine/PlayerClock.h>
#include <rtengine/PlayerEvent.h>
#include <rtengine/PlayerMutex.h>
#include <rtengine/PlayerThread.h>
#include <rtengine/SmartTimer.h>

using namespace Vorlix::Player;

namespace {

constexpr unsigned LongWaitMs = 10000;

TEST(PlayerEventTest, AutoResetSetTwiceSatisfiesOneWait)
{
    PlayerEvent* event = PlayerCreateEvent(false, false);
    PlayerSetEvent(event);
    PlayerSetEvent(event);
    EXPECT_EQ(PlayerWaitForSingleObject(event, 0), 1);
    EXPECT_EQ(PlayerWaitForSingleObject(event, 20), 2);
    PlayerCloseHandle(event);
}

TEST(PlayerEventTest, AutoResetTimeoutLeavesItClearAndManualResetStaysSet)
{
    PlayerEvent* automatic = PlayerCreateEvent(false, false);
    EXPECT_FALSE(automatic->wait(10));
    EXPECT_FALSE(automatic->wait(0));

    PlayerEvent* manual = PlayerCreateEvent(true, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(manual->wait(0));
    PlayerResetEvent(manual);
    EXPECT_FALSE(manual->wait(0));

    EXPECT_EQ(PlayerWaitForSingleObject(static_cast<PlayerEvent*>(nullptr), 0), 0);
    PlayerSetEvent(nullptr);
    PlayerCloseHandle(automatic);
    PlayerCloseHandle(manual);
}

TEST(PlayerEventTest, WaitWithEightWaitsWithoutLimit)
{
    PlayerEvent* event = PlayerCreateEvent(false, false);
    std::thread setter([event] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        event->setEvent();
    });
    EXPECT_TRUE(event->wait(PlayerEvent::Infinite));
    setter.join();
    PlayerCloseHandle(event);
}

unsigned markPassed(PlayerThread* thread)
{
    thread->block_while_paused();
    static_cast<std::atomic<bool>*>(thread->user)->store(true);
    return 0;
}

TEST(PlayerThreadTest, SuspendedThreadRunsOnlyAfterResume)
{
    std::atomic<bool> passed {false};
    PlayerThreadPtr thread = PlayerCreateThread(0, &markPassed, &passed, 1, nullptr);
    ASSERT_TRUE(thread);
    EXPECT_TRUE(thread->is_paused());
    EXPECT_FALSE(passed);
    EXPECT_EQ(PlayerResumeThread(thread), 1);
    EXPECT_EQ(PlayerWaitForSingleObject(thread, 0), 0);
    EXPECT_TRUE(passed);
    PlayerCloseHandle(thread);
    EXPECT_FALSE(thread);
}

unsigned sleepThenMark(PlayerThread* thread)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    static_cast<std::atomic<bool>*>(thread->user)->store(true);
    return 0;
}

TEST(PlayerThreadTest, WaitJoinsWhateverTheTimeout)
{
    std::atomic<bool> done {false};
    boost::thread::id id;
    PlayerThreadPtr thread = PlayerCreateThread(0, &sleepThenMark, &done, 0, &id);
    EXPECT_NE(id, boost::thread::id());
    EXPECT_NE(id, PlayerGetCurrentThreadId());
    EXPECT_EQ(PlayerWaitForSingleObject(thread, 1), 0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(thread->is_finished());
}

TEST(PlayerThreadTest, EmptyHandles)
{
    PlayerThreadPtr empty;
    EXPECT_EQ(PlayerSuspendThread(empty), -1);
    EXPECT_EQ(PlayerResumeThread(empty), -1);
    EXPECT_EQ(PlayerWaitForSingleObject(empty, LongWaitMs), 0);
}

TEST(PlayerMutexTest, RecursiveAndReleasedForOthers)
{
    PlayerMutex mutex;
    {
        PlayerMutexLock outer(&mutex);
        PlayerMutexLock inner(&mutex);
    }
    std::atomic<bool> locked {false};
    std::thread other([&] {
        PlayerMutexLock lock(&mutex);
        locked = true;
    });
    other.join();
    EXPECT_TRUE(locked);
}

struct TimerProbe
{
    std::atomic<int> calls {0};
    PlayerEvent* called = PlayerCreateEvent(true, false);
    ~TimerProbe() { PlayerCloseHandle(called); }
};

void countCall(unsigned long, unsigned, unsigned* user, unsigned*, unsigned*)
{
    auto* probe = reinterpret_cast<TimerProbe*>(user);
    if (++probe->calls >= 2)
        probe->called->setEvent();
}

TEST(SmartTimerTest, FlagsSelectCallbackOrEvent)
{
    struct Case
    {
        unsigned flags;
        bool callback;
    };
    const Case cases[] = {{7, true}, {9, false}, {2 | 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TimerProbe probe;
        PlayerEvent* tick = PlayerCreateEvent(false, false);
        SmartTimer::Callback target = c.callback ? &countCall : SmartTimer::eventAsCallback(tick);
        if (c.flags == (2 | 8))
            target = &countCall;
        {
            SmartTimer timer(1, target, reinterpret_cast<unsigned*>(&probe), c.flags);
            if (c.callback) {
                EXPECT_TRUE(probe.called->wait(LongWaitMs));
            } else {
                EXPECT_TRUE(tick->wait(LongWaitMs));
                EXPECT_TRUE(tick->wait(LongWaitMs));
            }
        }
        if (c.callback)
            EXPECT_FALSE(tick->wait(0)) << "a callback timer never sets an event";
        else
            EXPECT_EQ(probe.calls, 0);
        PlayerCloseHandle(tick);
    }
}

TEST(SmartTimerTest, ATickAskedForComesInsteadOfThePeriodsAndTheLatestAskWins)
{
    PlayerEvent* tick = PlayerCreateEvent(false, false);
    {
        const unsigned hour = 3600000;
        SmartTimer timer(hour, SmartTimer::eventAsCallback(tick), nullptr, 9);
        timer.wakeIn(1000);
        EXPECT_TRUE(tick->wait(LongWaitMs));
        EXPECT_FALSE(tick->wait(0)) << "one tick per ask; then the period again";
        timer.wakeIn(3600000000LL);
        timer.wakeIn(0);
        EXPECT_TRUE(tick->wait(LongWaitMs)) << "the later ask moved the tick";
        EXPECT_FALSE(tick->wait(0));
    }
    PlayerCloseHandle(tick);
}

struct SlowProbe
{
    std::atomic<bool> entered {false};
    std::atomic<bool> finished {false};
};

void slowCall(unsigned long, unsigned, unsigned* user, unsigned*, unsigned*)
{
    auto* probe = reinterpret_cast<SlowProbe*>(user);
    if (probe->entered.exchange(true))
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    probe->finished = true;
}

TEST(SmartTimerTest, DestructionWaitsForRunningCallback)
{
    SlowProbe probe;
    auto timer = std::make_unique<SmartTimer>(1, &slowCall, reinterpret_cast<unsigned*>(&probe), 7);
    while (!probe.entered)
        std::this_thread::yield();
    timer.reset();
    EXPECT_TRUE(probe.finished);
}

TEST(PlayerClockTest, CountsMicrosecondsForward)
{
    const long long first = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const long long second = timeGetTime();
    EXPECT_GE(first, 0);
    EXPECT_GE(second - first, 2000);
}

} // namespace
