#include <filesystem>
#include <fstream>
#include <list>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Capture/CaptureSource/CaptureSourceQueue.h"
#include "ScriptedSources.h"

using namespace CaptureTest;

namespace {

// Capture threads of queues now running in the process.
int threadCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name == CaptureThreadName;
    }
    return count;
}

std::vector<long long> stampsOf(Util::ThreadSafeQueue<RefPtr<Proc::IDataVideo>>& queue)
{
    std::vector<long long> stamps;
    queue.Release();
    try {
        for (;;) {
            RefPtr<Proc::IDataVideo> frame;
            queue.WaitAndPop(frame);
            stamps.push_back(frame->GetTimeStamp());
        }
    } catch (const Util::QueueReleasedException&) { }
    return stamps;
}

void waitForReads(const ScriptedVideo& source, int reads)
{
    while (source.reads < reads)
        std::this_thread::yield();
}

} // namespace

TEST(CaptureSourceQueue, ThinningDropsEvenlyAndAlwaysTheOldest)
{
    const struct
    {
        std::size_t count;
        std::size_t capacity;
        std::list<int> kept;
    } cases[] = {
        {11, 8, {1, 2, 4, 5, 6, 8, 9, 10}},
        {11, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {12, 4, {2, 5, 8, 11}},
        {3, 0, {}},
        {5, 5, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        std::list<int> items;
        for (int i = 0; i < static_cast<int>(c.count); ++i)
            items.push_back(i);
        std::size_t dropped = 0;
        Util::DropEvenly(items, c.capacity, [&](const int&) { ++dropped; });
        EXPECT_EQ(items, c.kept) << c.count << " over " << c.capacity;
        EXPECT_EQ(dropped, c.count - c.kept.size());
    }
}

TEST(CaptureSourceQueue, PushingPastTheCapacityDropsBeforeAppending)
{
    const struct
    {
        std::size_t capacity;
        int pushes;
        std::vector<long long> kept;
    } cases[] = {
        // After 11 pushes 11 wait; the 12th drops the oldest.
        {10, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // Capacity 0 keeps at most one packet.
        {0, 5, {4}},
    };
    for (const auto& c : cases) {
        Util::ThreadSafeQueue<RefPtr<Proc::IDataVideo>> queue(c.capacity);
        for (int i = 0; i < c.pushes; ++i)
            queue.Push(MakeFrame(i, 1));
        EXPECT_EQ(stampsOf(queue), c.kept) << c.capacity << ", " << c.pushes << " pushes";
    }
}

TEST(CaptureSourceQueue, StopHandsOutWhatIsQueuedThenEnds)
{
    SP<ScriptedVideo> source(new ScriptedVideo());
    source->holdOpen = true;
    for (int i = 0; i < 5; ++i)
        source->Push(MakeFrame(1000 * i, 1000));
    SP<IBrightloomSource> queue(new CaptureSourceQueue<IBrightloomSource>(source, 100));
    queue->StartCapture();
    waitForReads(*source, 5);
    queue->StopCapture();
    for (int i = 0; i < 5; ++i) {
        RefPtr<Proc::IDataVideo> frame = queue->Read();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetTimeStamp(), 1000 * i);
    }
    EXPECT_FALSE(queue->Read());
    EXPECT_FALSE(queue->Read());

    // A stopped queue starts again.
    source->Push(MakeFrame(9000, 1000));
    queue->StartCapture();
    RefPtr<Proc::IDataVideo> again = queue->Read();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetTimeStamp(), 9000);
    queue->StopCapture();
    EXPECT_FALSE(queue->Read());
}

TEST(CaptureSourceQueue, AFailureOfTheSourceIsRethrownByEveryLaterRead)
{
    SP<ScriptedVideo> source(new ScriptedVideo());
    source->holdOpen = true;
    source->failAfter = 0;
    SP<IBrightloomSource> queue(new CaptureSourceQueue<IBrightloomSource>(source, 10));
    queue->StartCapture();
    const void* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        try {
            queue->Read();
            ADD_FAILURE() << "read " << i << " did not throw";
        } catch (const ICaptureSource::ReadException& error) {
            if (!first)
                first = &error;
            EXPECT_EQ(&error, first) << "read " << i << " threw another exception";
            EXPECT_EQ(error.GetSourceKind(), ICaptureSource::VideoSource);
        }
    }
    queue->StopCapture();
}

TEST(CaptureSourceQueue, ASecondStartIsRefusedWithoutASecondThread)
{
    SP<ScriptedVideo> source(new ScriptedVideo());
    source->holdOpen = true;
    SP<IBrightloomSource> queue(new CaptureSourceQueue<IBrightloomSource>(source, 10));
    const int before = threadCount();
    queue->StartCapture();
    EXPECT_EQ(threadCount(), before + 1);
    try {
        queue->StartCapture();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Capturing has started already\n", 0), 0u) << error.what();
    }
    EXPECT_EQ(threadCount(), before + 1);
    EXPECT_EQ(source->starts, 1);
    queue->StopCapture();
    EXPECT_EQ(threadCount(), before);
    try {
        queue->StopCapture();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Capturing has stopped already\n", 0), 0u) << error.what();
    }
}

TEST(CaptureSourceQueue, ASourceThatCannotStartLeavesNoThread)
{
    SP<ScriptedVideo> source(new ScriptedVideo());
    source->holdOpen = true;
    source->startAction = [] { throw std::runtime_error("device busy"); };
    SP<IBrightloomSource> queue(new CaptureSourceQueue<IBrightloomSource>(source, 10));
    const int before = threadCount();
    EXPECT_THROW(queue->StartCapture(), std::runtime_error);
    EXPECT_EQ(threadCount(), before);
    EXPECT_FALSE(queue->Read());
    queue.reset();
    EXPECT_EQ(source->stops, 0);
}

TEST(CaptureSourceQueue, DestroyingARunningQueueStopsTheSourceAndJoinsItsThread)
{
    SP<ScriptedVideo> source(new ScriptedVideo());
    source->holdOpen = true;
    source->Push(MakeFrame(0, 1000));
    SP<IBrightloomSource> queue(new CaptureSourceQueue<IBrightloomSource>(source, 10));
    const int before = threadCount();
    queue->StartCapture();
    waitForReads(*source, 1);
    queue.reset();
    EXPECT_EQ(source->stops, 1);
    EXPECT_FALSE(source->IsCapturing());
    EXPECT_EQ(threadCount(), before);
}
