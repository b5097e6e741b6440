#include <vector>

#include <gtest/gtest.h>

#include "Capture/CaptureSource/CaptureSourceCutter.h"
#include "Capture/CaptureSource/CaptureSourceDurationCorrector.h"
#include "ScriptedSources.h"

using namespace CaptureTest;

namespace {

struct Span
{
    long long begin;
    long long end; // 0: left open
};

// A clock that stands at 100 ms and was never started: the sources run ahead of the clock's start.
const long long NotStarted = -1;

// A clock started at `start` with the given pauses; time stands at the end of the last one.
std::shared_ptr<CaptureClock> clockWith(long long start, const std::vector<Span>& pauses)
{
    auto time = std::make_shared<Time::ManualChronometer>(start == NotStarted ? 100000 : start);
    auto clock = std::make_shared<CaptureClock>(time);
    if (start != NotStarted)
        clock->Start();
    for (const Span& pause : pauses) {
        time->Set(pause.begin);
        clock->Pause();
        if (pause.end != 0) {
            time->Set(pause.end);
            clock->Resume();
        }
    }
    return clock;
}

struct Out
{
    long long stamp;
    long long duration;
    bool operator==(const Out& other) const { return stamp == other.stamp && duration == other.duration; }
};

std::ostream& operator<<(std::ostream& stream, const Out& out)
{
    return stream << "[" << out.stamp << " +" << out.duration << "]";
}

template <class I, class Make>
std::vector<Out> cut(const std::shared_ptr<CaptureClock>& clock, const std::vector<Out>& packets, Make make)
{
    SP<ScriptedSource<I>> source(new ScriptedSource<I>());
    for (const Out& packet : packets)
        source->Push(make(packet));
    SP<I> cutter(new CaptureSourceCutter<I>(source, clock));
    std::vector<Out> result;
    while (auto packet = cutter->Read())
        result.push_back({packet->GetTimeStamp(), packet->GetDuration()});
    return result;
}

} // namespace

TEST(PauseCutter, PausedTimeIsCutOutAndTheStampsCloseUp)
{
    const struct
    {
        const char* what;
        long long start;
        std::vector<Span> pauses;
        std::vector<Out> in;
        std::vector<Out> out;
    } cases[] = {
        {"only the start pause", 100000, {}, {{105000, 33000}}, {{5000, 33000}}},
        {"before the start", 100000, {}, {{60000, 33000}, {90000, 33000}}, {{0, 23000}}},
        {"read before the clock starts", NotStarted, {}, {{60000, 33000}, {90000, 33000}}, {}},
        {"a frame inside a pause is skipped", 100000, {{200000, 300000}},
            {{150000, 33000}, {210000, 33000}, {310000, 33000}}, {{50000, 33000}, {110000, 33000}}},
        {"a pause ends inside the frame", 100000, {{200000, 300000}}, {{290000, 33000}}, {{100000, 23000}}},
        {"a pause begins inside the frame", 100000, {{200000, 300000}}, {{190000, 33000}}, {{90000, 10000}}},
        {"an open pause cuts to the end", 100000, {{200000, 0}}, {{190000, 33000}, {230000, 33000}}, {{90000, 10000}}},
        {"two pauses inside one frame", 100000, {{120000, 130000}, {140000, 145000}}, {{110000, 50000}},
            {{10000, 35000}}},
    };
    for (const auto& c : cases) {
        const auto clock = clockWith(c.start, c.pauses);
        EXPECT_EQ(
            cut<IBrightloomSource>(clock, c.in, [](const Out& p) { return MakeFrame(p.stamp, p.duration); }), c.out)
            << c.what;
    }
}

TEST(PauseCutter, AudioLosesTheSamplesOfThePause)
{
    const long long start = 500000;
    const struct
    {
        const char* what;
        std::vector<Span> pauses;
        long long duration;
        // Sample values at positions of the cut packet: what is left after each span.
        std::vector<std::pair<unsigned, int>> values;
    } cases[] = {
        {"480 samples from offset 2400 go", {{1050000, 1060000}}, 90000, {{2399, 2399}, {2400, 2880}, {4319, 4799}}},
        // Cut last first: the offset of the earlier span still holds.
        {"two spans", {{1020000, 1030000}, {1060000, 1070000}}, 80000,
            {{959, 959}, {960, 1440}, {2399, 2879}, {2400, 3360}, {3839, 4799}}},
    };
    for (const auto& c : cases) {
        SP<ScriptedAudio> source(new ScriptedAudio());
        source->Push(MakeAudio(1000000, 4800));
        SP<IAudioCaptureSource> cutter(
            new CaptureSourceCutter<IAudioCaptureSource>(source, clockWith(start, c.pauses)));
        RefPtr<Proc::IDataAudio> packet = cutter->Read();
        ASSERT_TRUE(packet) << c.what;
        EXPECT_EQ(packet->GetTimeStamp(), 1000000 - start) << c.what;
        EXPECT_EQ(packet->GetDuration(), c.duration) << c.what;
        ASSERT_EQ(packet->GetSampleCount(), static_cast<unsigned>(c.duration * 48000 / 1000000)) << c.what;
        for (const auto& value : c.values)
            EXPECT_EQ(SampleOf(*packet, value.first), value.second) << c.what << " at " << value.first;
    }
}

TEST(DurationCorrector, FramesLastUntilTheNextFrame)
{
    const struct
    {
        const char* what;
        std::vector<long long> stamps;
        std::vector<long long> durations;
    } cases[] = {
        {"steady", {0, 33000, 66000}, {33000, 33000, 33000}},
        {"a lone frame", {5000}, {30000}},
        {"a stamp that does not grow", {0, 0, 40000}, {1234, 40000, 40000}},
        {"a gap", {0, 33000, 100000, 133000}, {33000, 67000, 33000, 33000}},
    };
    for (const auto& c : cases) {
        SP<ScriptedVideo> source(new ScriptedVideo());
        for (long long stamp : c.stamps)
            source->Push(MakeFrame(stamp, 1234));
        SP<IBrightloomSource> corrector(new CaptureSourceDurationCorrector<IBrightloomSource>(source));
        std::vector<long long> durations;
        std::vector<long long> stamps;
        while (RefPtr<Proc::IDataVideo> frame = corrector->Read()) {
            stamps.push_back(frame->GetTimeStamp());
            durations.push_back(frame->GetDuration());
        }
        EXPECT_EQ(stamps, c.stamps) << c.what;
        EXPECT_EQ(durations, c.durations) << c.what;
        EXPECT_FALSE(corrector->Read()) << c.what;
    }
}
