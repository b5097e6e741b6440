#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Capture/CaptureSource/CaptureSourceCutter.h"
#include "Capture/CaptureSource/CaptureSourceDurationCorrector.h"
#include "Capture/CaptureSource/CaptureSourceQueue.h"
#include "SyntheticSources.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

constexpr long long Second = 1000000;

struct Packet
{
    long long stamp;
    long long duration;
    int index;
};

template <class I> class Consumer
{
public:
    explicit Consumer(SP<I> chain)
        : m_chain(std::move(chain))
        , m_thread([this] {
            while (auto packet = m_chain->Read())
                packets.push_back({packet->GetTimeStamp(), packet->GetDuration(), indexOf(*packet)});
        })
    { }
    void Join() { m_thread.join(); }

    std::vector<Packet> packets;

private:
    static int indexOf(const Proc::IDataVideo& frame) { return Synthetic::FrameGenerator::IndexOf(frame); }
    static int indexOf(const Proc::IDataAudio&) { return -1; }

    SP<I> m_chain;
    std::thread m_thread;
};

long long totalOf(const std::vector<Packet>& packets)
{
    long long total = 0;
    for (const Packet& packet : packets)
        total += packet.duration;
    return total;
}

// The largest distance between a packet's end and the next packet's stamp.
long long worstSeam(const std::vector<Packet>& packets)
{
    long long worst = 0;
    for (std::size_t i = 1; i < packets.size(); ++i)
        worst = std::max(worst, std::llabs(packets[i].stamp - (packets[i - 1].stamp + packets[i - 1].duration)));
    return worst;
}

void waitFor(const CaptureClock& clock, long long stampUs)
{
    while (clock.GetCurrentTimeStamp() < stampUs)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

// Three seconds with a one-second pause on the real clock: both chains come out continuous and as
// long as the recording, and the pause is gone from the pictures.
TEST(CaptureChain, APausedRecordingComesOutContinuous)
{
    auto clock = std::make_shared<CaptureClock>();
    Synthetic::FrameGenerator::Options frameOptions;
    frameOptions.fps = 30;
    SP<Synthetic::FrameGenerator> frames(new Synthetic::FrameGenerator(clock, frameOptions));
    SP<Synthetic::ToneGenerator> tone(new Synthetic::ToneGenerator(clock, {}));

    SP<IBrightloomSource> video(new CaptureSourceDurationCorrector<IBrightloomSource>(frames));
    video = new CaptureSourceCutter<IBrightloomSource>(video, clock);
    video = new CaptureSourceQueue<IBrightloomSource>(video, 30);
    video = new CaptureSourceDurationCorrector<IBrightloomSource>(video);
    SP<IAudioCaptureSource> audio(new CaptureSourceCutter<IAudioCaptureSource>(tone, clock));
    audio = new CaptureSourceQueue<IAudioCaptureSource>(audio, INT_MAX);

    clock->Start();
    const long long start = clock->GetCurrentTimeStamp();
    video->StartCapture();
    audio->StartCapture();
    Consumer<IBrightloomSource> videoConsumer(video);
    Consumer<IAudioCaptureSource> audioConsumer(audio);
    waitFor(*clock, start + Second);
    clock->Pause();
    waitFor(*clock, start + 2 * Second);
    clock->Resume();
    waitFor(*clock, start + 3 * Second);
    // As the controller stops: the clock is paused first, then the sources.
    clock->Pause();
    const long long recorded = clock->GetDuration();
    const long long stopped = clock->GetAllPauses().back().first.count();
    video->StopCapture();
    audio->StopCapture();
    videoConsumer.Join();
    audioConsumer.Join();

    const auto& pictures = videoConsumer.packets;
    ASSERT_GT(pictures.size(), 10u);
    EXPECT_EQ(worstSeam(pictures), 0);
    // The last frame made before the stop lies on the recording's time line where the clock says,
    // the pause left out; a busy machine may make it well before the stop, and one made after the
    // stop is cut whole. The clock's readings above are a moment apart.
    const long long lastMade = recorded - (stopped - frames->LastStampBefore(stopped));
    EXPECT_LE(std::llabs(pictures.back().stamp - lastMade), 1000)
        << "last frame at " << pictures.back().stamp << " instead of " << lastMade;
    // Frames go on in order, and those grabbed during the pause are missing.
    int skipped = 0;
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        ASSERT_GT(pictures[i].index, pictures[i - 1].index);
        skipped = std::max(skipped, pictures[i].index - pictures[i - 1].index - 1);
    }
    EXPECT_GT(skipped, 0);

    const auto& sound = audioConsumer.packets;
    ASSERT_GT(sound.size(), 10u);
    const long long packet = 10000;
    // Trims drop whole samples, so a seam may be off by less than one.
    EXPECT_LE(worstSeam(sound), Second / 48000);
    EXPECT_LE(std::llabs(sound.front().stamp + totalOf(sound) - recorded), packet)
        << "audio " << totalOf(sound) << " from " << sound.front().stamp << " of " << recorded;
}
