#include <BeatDetection/Analyzer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <mediahub/CoreManager.h>
#include <procbase/ProcException.h>

#include "GeneratedAudio.h"

using namespace Vorlix;
using namespace Vorlix::Proc;
using Vorlix::Proc::BeatDetection::Analyzer;

namespace {

// Records every event as text: "start", "progress N", "pause", "resume", "stop", "exception <what>".
class Recorder : public IProcessingEvents
{
public:
    std::function<void(int)> onProgress; // runs on the worker, inside OnProgress

    void OnException(std::exception_ptr error) override
    {
        std::string text = "exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            text += std::string(" ") + e.what();
        } catch (...) { }
        add(text);
    }
    void OnProgress(int percent, long long a, long long b, int c, int d) override
    {
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(c, 0);
        EXPECT_EQ(d, 0);
        add("progress " + std::to_string(percent));
        if (onProgress)
            onProgress(percent);
    }
    void OnStart() override { add("start"); }
    void OnPause() override { add("pause"); }
    void OnResume() override { add("resume"); }
    void OnStop() override { add("stop"); }

    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    void waitFor(const std::string& event)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return std::find(m_events.begin(), m_events.end(), event) != m_events.end(); });
    }

private:
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

boost::intrusive_ptr<const IFilterFactory> factory()
{
    return Core::CoreManager::Instance().GetFilterFactory();
}

RefPtr<Analyzer> makeAnalyzer(const BeatTest::Track& track, int channels = 1)
{
    return new Analyzer(BeatTest::makeStream(track, channels), factory());
}

std::vector<std::string> withoutProgress(const std::vector<std::string>& events)
{
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind("progress ", 0) != 0 || e == "progress 100")
            out.push_back(e);
    return out;
}

// Hops the analyzer reads for `frames` of audio cut into blocks of 9.288 s: full reads plus one short one
// per block.
long long hopsFor(long long frames, int rate)
{
    const int hop = static_cast<int>(std::lround(rate * 0.01));
    long long hops = 0;
    for (long long k = 0;; ++k) {
        const long long begin = k * 9288000LL * rate / 1000000;
        const long long end = std::min(frames, (k + 1) * 9288000LL * rate / 1000000);
        if (begin >= frames)
            break;
        hops += (end - begin) / hop + 1;
    }
    return hops;
}

// A stream whose reads fail after a number of blocks.
class FailingStream : public MemoryAudioStream
{
public:
    FailingStream(const BeatTest::Track& track, int goodReads)
        : MemoryAudioStream(Conf::SampleInfo(Conf::SampleFormatS16, track.rate, Conf::ChannelLayoutMono),
            BeatTest::toPcm16(track.samples, 1), 4096)
        , m_goodReads(goodReads)
    { }
    RefPtr<IDataAudio> Read() override
    {
        if (GetReadCount() >= m_goodReads)
            throw std::runtime_error("disk went away");
        return MemoryAudioStream::Read();
    }

private:
    int m_goodReads;
};

} // namespace

TEST(AnalyzerTest, ShortStreamGivesOnlyTheFinalProgress)
{
    const auto track = BeatTest::clickTrack(44100, 120, 6.0);
    RefPtr<Analyzer> analyzer = makeAnalyzer(track);
    Recorder recorder;
    analyzer->SetEventsHandler(&recorder);

    EXPECT_TRUE(analyzer->Beats().empty()); // before Start: at once
    EXPECT_FALSE(analyzer->IsRunning());
    analyzer->Start();
    EXPECT_TRUE(analyzer->IsRunning());
    const auto beats = analyzer->Beats();
    EXPECT_FALSE(analyzer->IsRunning());

    EXPECT_EQ(recorder.events(), (std::vector<std::string> {"start", "progress 100", "stop"}));
    EXPECT_EQ(beats.size(), track.beats.size());
    EXPECT_EQ(analyzer->GetProgress(), -1);
    EXPECT_EQ(analyzer->GetPosition(), std::numeric_limits<long long>::min());
}

TEST(AnalyzerTest, ProgressEveryHundredHopsFromTheBlockEstimate)
{
    const int rate = 44100;
    const auto track = BeatTest::clickTrack(rate, 100, 30.0);
    RefPtr<Analyzer> analyzer = makeAnalyzer(track);
    Recorder recorder;
    analyzer->SetEventsHandler(&recorder);
    analyzer->Start();
    analyzer->WaitUntilStopped();

    // Expected: estimate = (duration / block) * (block bytes / (2 * hop)), afresh for every block.
    const long long frames = static_cast<long long>(track.samples.size());
    const long long durationUs = frames * 1000000 / rate;
    std::vector<std::string> expected = {"start"};
    long long counter = 0;
    for (long long k = 0;; ++k) {
        const long long begin = k * 9288000LL * rate / 1000000;
        if (begin >= frames)
            break;
        const long long end = std::min(frames, (k + 1) * 9288000LL * rate / 1000000);
        const long long bytes = (end - begin) * 2;
        const long long estimate = (durationUs / 9288000) * (bytes / 882);
        for (long long r = 0; r < bytes / 882 + 1; ++r) {
            if (++counter % 100 == 0 && estimate > 0)
                expected.push_back("progress " + std::to_string(static_cast<int>(double(counter) / estimate * 100)));
        }
    }
    expected.push_back("progress 100");
    expected.push_back("stop");
    EXPECT_EQ(counter, hopsFor(frames, rate));
    EXPECT_EQ(recorder.events(), expected);
    // The last, short block makes the estimate small: the value is not limited to 100.
    EXPECT_GT(std::stoi(expected[expected.size() - 3].substr(9)), 100);
}

TEST(AnalyzerTest, SecondStartThrowsUntilWaitedFor)
{
    RefPtr<Analyzer> analyzer = makeAnalyzer(BeatTest::clickTrack(44100, 120, 3.0));
    analyzer->Start();
    const auto beats = analyzer->Beats();
    analyzer->Start(); // allowed again after Beats waited
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    try {
        analyzer->Start();
        FAIL() << "no exception";
    } catch (const ProcException& e) {
        EXPECT_EQ(e.description(), "Thread is started already.");
        EXPECT_FALSE(e.methodName().empty());
        EXPECT_FALSE(e.fileName().empty());
    }
    EXPECT_TRUE(analyzer->IsRunning());
    // A fresh run from time 0 gives the same beats.
    EXPECT_EQ(analyzer->Beats(), beats);
}

TEST(AnalyzerTest, StopWithoutStartDoesNothing)
{
    RefPtr<Analyzer> analyzer = makeAnalyzer(BeatTest::clickTrack(44100, 120, 2.0));
    Recorder recorder;
    analyzer->SetEventsHandler(&recorder);
    analyzer->Stop();
    analyzer->WaitUntilStopped();
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_FALSE(analyzer->IsRunning());
}

TEST(AnalyzerTest, StopWhilePausedEndsWithEmptyBeats)
{
    RefPtr<Analyzer> analyzer = makeAnalyzer(BeatTest::clickTrack(44100, 120, 20.0));
    Recorder recorder;
    analyzer->SetEventsHandler(&recorder);
    analyzer->Pause(); // the worker waits before its first block
    analyzer->Start();
    recorder.waitFor("start");
    // Give the worker time to reach its wait; a stop before that lands at the end of the first block.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    analyzer->Stop();
    EXPECT_TRUE(analyzer->Beats().empty());
    EXPECT_EQ(
        withoutProgress(recorder.events()), (std::vector<std::string> {"pause", "start", "progress 100", "stop"}));
}

TEST(AnalyzerTest, PauseHoldsTheRunAndResumeFinishesIt)
{
    const auto track = BeatTest::clickTrack(48000, 90, 12.0);
    RefPtr<Analyzer> reference = makeAnalyzer(track);
    reference->Start();
    const auto expectedBeats = reference->Beats();

    RefPtr<Analyzer> analyzer = makeAnalyzer(track);
    Recorder recorder;
    analyzer->SetEventsHandler(&recorder);
    analyzer->Pause();
    analyzer->Start();
    recorder.waitFor("start");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(recorder.events(), (std::vector<std::string> {"pause", "start"}));
    analyzer->Resume();
    EXPECT_EQ(analyzer->Beats(), expectedBeats);
    const auto events = withoutProgress(recorder.events());
    EXPECT_EQ(events, (std::vector<std::string> {"pause", "start", "resume", "progress 100", "stop"}));
}

TEST(AnalyzerTest, StopFromInsideProgressCancels)
{
    RefPtr<Analyzer> analyzer = makeAnalyzer(BeatTest::clickTrack(44100, 120, 40.0));
    Recorder recorder;
    int progressBeforeStop = 0;
    recorder.onProgress = [&](int) {
        if (++progressBeforeStop == 1)
            analyzer->Stop();
    };
    analyzer->SetEventsHandler(&recorder);
    analyzer->Start();
    EXPECT_TRUE(analyzer->Beats().empty());

    const auto events = recorder.events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), "start");
    EXPECT_EQ(events[events.size() - 2], "progress 100");
    EXPECT_EQ(events.back(), "stop");
    // The stop lands at the end of the first block: 929 reads, so at most 9 intermediate reports.
    EXPECT_LE(events.size(), 2u + 9u + 1u);
}

TEST(AnalyzerTest, FailuresEndWithOnlyOnException)
{
    const auto track = BeatTest::clickTrack(44100, 120, 25.0);
    struct Case
    {
        const char* name;
        std::function<RefPtr<Analyzer>()> make;
        bool throwInProgress;
        std::string expected;
    };
    const Case cases[] = {
        {"stream read fails", [&] { return RefPtr<Analyzer>(new Analyzer(new FailingStream(track, 150), factory())); },
            false, "exception disk went away"},
        {"handler progress throws", [&] { return makeAnalyzer(track); }, true, "exception handler refused"},
    };
    for (const Case& c : cases) {
        RefPtr<Analyzer> analyzer = c.make();
        // A previous run's beats are cleared by the failure.
        Recorder recorder;
        if (c.throwInProgress)
            recorder.onProgress = [](int) { throw std::logic_error("handler refused"); };
        analyzer->SetEventsHandler(&recorder);
        analyzer->Start();
        EXPECT_TRUE(analyzer->Beats().empty()) << c.name;
        EXPECT_EQ(withoutProgress(recorder.events()), (std::vector<std::string> {"start", c.expected})) << c.name;
    }
}

TEST(AnalyzerTest, UnusableSampleRateFailsTheRun)
{
    // 40 Hz has no 10 ms hop.
    BeatTest::Track track;
    track.rate = 40;
    track.samples.assign(400, 0.1);
    RefPtr<Analyzer> analyzer = makeAnalyzer(track);
    Recorder recorder;
    analyzer->SetEventsHandler(&recorder);
    analyzer->Start();
    EXPECT_TRUE(analyzer->Beats().empty());
    const auto events = recorder.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "start");
    EXPECT_EQ(events[1].rfind("exception", 0), 0u);
}

TEST(AnalyzerTest, EmptyStreamGivesNoBeats)
{
    BeatTest::Track track;
    RefPtr<Analyzer> analyzer = makeAnalyzer(track);
    Recorder recorder;
    analyzer->SetEventsHandler(&recorder);
    analyzer->Start();
    EXPECT_TRUE(analyzer->Beats().empty());
    EXPECT_EQ(recorder.events(), (std::vector<std::string> {"start", "progress 100", "stop"}));
}

TEST(AnalyzerTest, StereoInputIsMixedToMono)
{
    const auto track = BeatTest::clickTrack(44100, 120, 8.0);
    RefPtr<Analyzer> mono = makeAnalyzer(track, 1);
    RefPtr<Analyzer> stereo = makeAnalyzer(track, 2);
    mono->Start();
    stereo->Start();
    const auto monoBeats = mono->Beats();
    const auto stereoBeats = stereo->Beats();
    ASSERT_EQ(monoBeats.size(), stereoBeats.size());
    for (auto a = monoBeats.begin(), b = stereoBeats.begin(); a != monoBeats.end(); ++a, ++b)
        EXPECT_EQ(a->first, b->first);
}

TEST(AnalyzerTest, ReleasingAPausedRunDoesNotHang)
{
    Recorder recorder;
    {
        RefPtr<Analyzer> analyzer = makeAnalyzer(BeatTest::clickTrack(44100, 120, 20.0));
        analyzer->SetEventsHandler(&recorder);
        analyzer->Pause();
        analyzer->Start();
        recorder.waitFor("start");
    }
    EXPECT_EQ(
        withoutProgress(recorder.events()), (std::vector<std::string> {"pause", "start", "progress 100", "stop"}));
}

TEST(AnalyzerTest, ConstructionNeedsAStreamAndAFactory)
{
    EXPECT_THROW(RefPtr<Analyzer>(new Analyzer(nullptr, factory())), std::exception);
    EXPECT_THROW(RefPtr<Analyzer>(new Analyzer(BeatTest::makeStream(BeatTest::clickTrack(8000, 60, 1.0)), nullptr)),
        std::exception);
}
