#include <QFile>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include <rtaudiosdl/AudioOutputDevice.h>
#include <rtaudiosdl/AudioRendererSDL.h>
#include <rtaudiosdl/SampleTime.h>
#include <rtaudiosdl/SoundBufferSDL20.h>
#include <sdlhost/SDLManager.h>
#include <testsupport/TempDir.h>

#include "AudioRendererSDLTestAccess.h"
#include "RampProvider.h"

using namespace Vorlix;
using namespace Vorlix::Player;
using Klipwerk::Test::RampProvider;
using Klipwerk::Test::ReadyCounter;

namespace {

constexpr int Rate = 44100;
constexpr unsigned BytesPerSecond = Rate * 4;
constexpr unsigned HalfBytes = BytesPerSecond / 2;

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds timeout = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Every test gets SDL's disk driver writing into its own file, with SDL's audio brought up afresh.
class AudioRendererSDLTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDLManager::Get()->GetAudioDeviceCount(), 0);
        m_file = filePath("device.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.toLocal8Bit().constData(), 1);
    }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // The samples that reached the device, silence left out.
    std::vector<std::int16_t> deviceSamples() const
    {
        QFile file(m_file);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
        std::vector<std::int16_t> result;
        for (int i = 0; i < bytes.size() / 2; ++i)
            if (samples[i] != 0)
                result.push_back(samples[i]);
        return result;
    }

    static std::vector<std::int16_t> scaled(const std::vector<std::int16_t>& samples, int mixVolume)
    {
        std::vector<std::int16_t> result;
        for (std::int16_t s : samples)
            result.push_back(static_cast<std::int16_t>(s * mixVolume / 128));
        return result;
    }

    QString m_file;
};

struct PlaybackCase
{
    int volume;
    int mixVolume;
    unsigned blockSamples;
};

class AudioPlaybackTest : public AudioRendererSDLTest, public ::testing::WithParamInterface<PlaybackCase>
{
};

} // namespace

// What the callback mixes out is the provider's data, scaled by the volume, with nothing lost or
// repeated across the refills of the ring; blocks that straddle a half go through the stash.
TEST_P(AudioPlaybackTest, DeviceReceivesProviderDataAfterVolume)
{
    const PlaybackCase c = GetParam();
    RampProvider provider(Rate, c.blockSamples, Rate * 6 / 5);
    ReadyCounter observer;
    {
        RefPtr<AudioRendererSDL> renderer(new AudioRendererSDL);
        ASSERT_TRUE(renderer->Initialize(&provider));
        renderer->SetVolume(c.volume);
        EXPECT_EQ(AudioRendererSDLTestAccess::Buffer(*renderer)->GetMixVolume(), c.mixVolume);

        ASSERT_TRUE(renderer->Start(&observer));
        EXPECT_TRUE(waitUntil([&] { return observer.count == 1; }));
        // The renderer stops by itself once the play clock has passed the end of the data.
        ASSERT_TRUE(waitUntil([&] { return !renderer->IsPlaying(); }));
        EXPECT_GE(renderer->GetCurrentPosition(), SampleToTime(provider.TotalSamples(), Rate));
        EXPECT_EQ(observer.count, 1);
    }
    const std::vector<std::int16_t> expected = scaled(provider.AllSamples(), c.mixVolume);
    const std::vector<std::int16_t> played = deviceSamples();
    ASSERT_EQ(played.size(), expected.size());
    EXPECT_TRUE(played == expected);
}

INSTANTIATE_TEST_SUITE_P(Volumes, AudioPlaybackTest,
    ::testing::Values(PlaybackCase {100, 128, 441}, PlaybackCase {50, 64, 1000}, PlaybackCase {150, 128, 1000}),
    [](const ::testing::TestParamInfo<PlaybackCase>& info) {
        return "Volume" + std::to_string(info.param.volume) + "Block" + std::to_string(info.param.blockSamples);
    });

// SDL starts only when a renderer opens its device for data to play, not when the renderer is made (the
// player makes one long before anything plays), and goes down with the last renderer.
TEST_F(AudioRendererSDLTest, SdlStartsWhenTheDeviceOpensNotBefore)
{
    RampProvider provider(Rate, 441, Rate);
    {
        RefPtr<AudioRendererSDL> renderer(new AudioRendererSDL);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        ASSERT_TRUE(renderer->Initialize(&provider));
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_TRUE(AudioRendererSDLTestAccess::Buffer(*renderer)->IsOpen());
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(AudioRendererSDLTest, VolumeMapsToMixVolume)
{
    struct Row
    {
        int volume;
        int mix;
    };
    const Row rows[] = {{150, 128}, {-5, 0}, {50, 64}, {100, 128}, {0, 0}, {1, 1}, {99, 126}};
    RampProvider provider(Rate, 441, Rate);
    RefPtr<AudioRendererSDL> renderer(new AudioRendererSDL);
    ASSERT_TRUE(renderer->Initialize(&provider));
    for (const Row& row : rows) {
        renderer->SetVolume(row.volume);
        EXPECT_EQ(renderer->GetVolume(), row.volume);
        EXPECT_EQ(AudioRendererSDLTestAccess::Buffer(*renderer)->GetMixVolume(), row.mix) << row.volume;
    }
}

TEST(SoundBufferSDL20, SampleFormatCodesMapToSdlFormats)
{
    const std::pair<int, std::uint16_t> rows[] = {{0, 0x0008}, {1, 0x8010}, {2, 0x8020}, {3, 0x8120}, {4, 0}, {-1, 0}};
    for (const auto& [code, format] : rows)
        EXPECT_EQ(SoundBufferSDL20::SdlFormatOf(code), format) << code;
}

TEST_F(AudioRendererSDLTest, PositionStartsFromStartingPosition)
{
    constexpr long long Start = 5000000;
    RampProvider provider(Rate, 441, Rate);
    ReadyCounter observer;
    RefPtr<AudioRendererSDL> renderer(new AudioRendererSDL);
    ASSERT_TRUE(renderer->Initialize(&provider));
    renderer->SetStartingPosition(Start);
    EXPECT_EQ(renderer->GetCurrentPosition(), Start);

    ASSERT_TRUE(renderer->Start(&observer));
    std::vector<long long> positions;
    ASSERT_TRUE(waitUntil([&] {
        positions.push_back(renderer->GetCurrentPosition());
        return !renderer->IsPlaying();
    }));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_GE(positions[i], Start);
        if (i > 0) {
            EXPECT_GE(positions[i], positions[i - 1]);
        }
    }
    EXPECT_GE(renderer->GetCurrentPosition(), Start + 1000000);
}

// A pause stops the device and the clock; resuming reports readiness again and goes on where it left off.
TEST_F(AudioRendererSDLTest, PauseAndResumeLoseNothing)
{
    RampProvider provider(Rate, 441, Rate * 3 / 2);
    ReadyCounter observer;
    {
        RefPtr<AudioRendererSDL> renderer(new AudioRendererSDL);
        ASSERT_TRUE(renderer->Initialize(&provider));
        ASSERT_TRUE(renderer->Start(&observer));
        ASSERT_TRUE(waitUntil([&] { return renderer->GetCurrentPosition() > 300000; }));

        renderer->Stop();
        EXPECT_FALSE(renderer->IsPlaying());
        const long long paused = renderer->GetCurrentPosition();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_EQ(renderer->GetCurrentPosition(), paused);
        EXPECT_EQ(observer.count, 1);

        ASSERT_TRUE(renderer->Start(&observer));
        EXPECT_EQ(observer.count, 2);
        EXPECT_TRUE(renderer->IsPlaying());
        ASSERT_TRUE(waitUntil([&] { return !renderer->IsPlaying(); }));
        EXPECT_GT(renderer->GetCurrentPosition(), paused);
    }
    EXPECT_TRUE(deviceSamples() == provider.AllSamples());
}

// Each fill writes exactly one half of the one-second ring; data that does not fit waits in the stash
// for the next half, and the halves know the media time they start at.
TEST_F(AudioRendererSDLTest, RingIsFilledHalfByHalf)
{
    RampProvider provider(Rate, 1000, Rate * 6 / 5);
    const std::vector<std::int16_t> all = provider.AllSamples();
    RefPtr<AudioRendererSDL> renderer(new AudioRendererSDL);
    ASSERT_TRUE(renderer->Initialize(&provider));
    AudioRendererSDL& r = *renderer;
    auto samplesAt = [&](const std::vector<std::uint8_t>& ring, unsigned byteOffset, std::size_t count) {
        const auto* s = reinterpret_cast<const std::int16_t*>(ring.data() + byteOffset);
        return std::vector<std::int16_t>(s, s + count);
    };
    auto dataFrom = [&](std::size_t first, std::size_t count) {
        std::vector<std::int16_t> expected(count, 0);
        for (std::size_t i = 0; i < count && first + i < all.size(); ++i)
            expected[i] = all[first + i];
        return expected;
    };
    constexpr std::size_t HalfSamples = HalfBytes / 2;
    int filled = 0;

    ASSERT_TRUE(AudioRendererSDLTestAccess::Fill(r, AudioRendererSDL::FirstHalf));
    std::vector<std::uint8_t> ring = AudioRendererSDLTestAccess::Ring(r, BytesPerSecond, &filled);
    EXPECT_EQ(filled, static_cast<int>(HalfBytes));
    EXPECT_TRUE(samplesAt(ring, 0, HalfSamples) == dataFrom(0, HalfSamples));
    EXPECT_EQ(r.GetCurrentPosition(), 0);

    ASSERT_TRUE(AudioRendererSDLTestAccess::Fill(r, AudioRendererSDL::SecondHalf));
    ring = AudioRendererSDLTestAccess::Ring(r, BytesPerSecond, &filled);
    EXPECT_EQ(filled, static_cast<int>(BytesPerSecond));
    EXPECT_TRUE(samplesAt(ring, HalfBytes, HalfSamples) == dataFrom(HalfSamples, HalfSamples));
    // The cursor at the second half reads that half's start time.
    AudioRendererSDLTestAccess::Buffer(r)->SetCurrentPosition(HalfBytes);
    EXPECT_NEAR(static_cast<double>(r.GetCurrentPosition()), 500000.0, 2.0);

    // The last 0.2 s of data, then silence; the next half has no data to give.
    EXPECT_TRUE(AudioRendererSDLTestAccess::Fill(r, AudioRendererSDL::FirstHalf));
    ring = AudioRendererSDLTestAccess::Ring(r, BytesPerSecond, &filled);
    EXPECT_TRUE(samplesAt(ring, 0, HalfSamples) == dataFrom(2 * HalfSamples, HalfSamples));
    EXPECT_FALSE(AudioRendererSDLTestAccess::Fill(r, AudioRendererSDL::SecondHalf));
    EXPECT_EQ(provider.SamplesRead(), provider.TotalSamples());
}

TEST_F(AudioRendererSDLTest, OutputDeviceHandsOutOneRenderer)
{
    RefPtr<IAudioOutputDevice> device = CreateRTAudioOutputDevice();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetRefCount(), 1);
    RefPtr<IAudioRenderer> renderer = device->GetRenderer();
    RefPtr<IAudioRendererControl> control = device->GetControl();
    EXPECT_EQ(dynamic_cast<AudioRendererSDL*>(renderer.get()), dynamic_cast<AudioRendererSDL*>(control.get()));
    control->SetVolume(30);
    EXPECT_EQ(dynamic_cast<AudioRendererSDL*>(renderer.get())->GetVolume(), 30);
    // Without a provider there is nothing to play.
    EXPECT_FALSE(renderer->Initialize(nullptr));
    EXPECT_FALSE(renderer->IsPlaying());
}
