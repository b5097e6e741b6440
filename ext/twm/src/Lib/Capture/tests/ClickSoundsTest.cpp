#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <testsupport/ProgramSession.h>
#include <testsupport/XServer.h>
#include <timekit/Clock.h>

#include "Capture/CaptureSource/AudioCaptureSourceWithEffects.h"
#include "ScriptedSources.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using CaptureTest::ScriptedAudio;
using Klipwerk::Test::XServer;

namespace {

using Sound = std::vector<std::int16_t>;

RefPtr<Proc::IDataAudio> filled(long long stamp, unsigned frames, int channels, int rate, std::int16_t value)
{
    RefPtr<Proc::IDataAudio> packet = Proc::DataAudioFF::CreateBySampleCount(
        Conf::SampleInfo(Conf::SampleFormatS16, rate, channels == 1 ? Conf::ChannelLayoutMono : Conf::ChannelLayoutStereo),
        frames);
    auto* samples = reinterpret_cast<std::int16_t*>(packet->GetPlaneData(0));
    std::fill(samples, samples + frames * channels, value);
    packet->SetTimeStamp(stamp);
    packet->SetDuration(static_cast<long long>(frames) * 1000000 / rate);
    return packet;
}

std::int16_t sampleAt(const Proc::IDataAudio& packet, unsigned frame, int channel, int channels)
{
    return reinterpret_cast<const std::int16_t*>(packet.GetPlaneData(0))[frame * channels + channel];
}

Sound builtIn(const char* name, int rate)
{
    Sound sound;
    EXPECT_TRUE(AudioCaptureSourceWithEffects::LoadWaveFile(
        AudioCaptureSourceWithEffects::SoundsFolder() + QLatin1Char('/') + QLatin1String(name), rate, sound));
    return sound;
}

// Writes a 16-bit PCM wave file of the samples.
void writeWave(const QString& path, int rate, int channels, const Sound& samples)
{
    QByteArray data;
    auto put32 = [&](std::uint32_t v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { data.append(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    data.append("RIFF");
    put32(36 + bytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * channels * 2));
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    data.append("data");
    put32(bytes);
    data.append(reinterpret_cast<const char*>(samples.data()), static_cast<int>(bytes));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class ErrorLines : public google::LogSink
{
public:
    ErrorLines() { google::AddLogSink(this); }
    ~ErrorLines() override { google::RemoveLogSink(this); }
    void send(google::LogSeverity severity, const char*, const char*, int, const struct ::tm*, const char* message,
        size_t length) override
    {
        if (severity < google::GLOG_ERROR)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        lines.emplace_back(message, length);
    }
    bool any(const std::string& start)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

// A click-sound stage over scripted packets, with a clock the test moves; recording started at 1 s.
struct ClickBench
{
    ClickBench(int quality, float volume, const QString& custom = QString())
    {
        chronometer->Set(1000000);
        clock = std::make_shared<CaptureClock>(chronometer);
        inner = SP<ScriptedAudio>(new ScriptedAudio);
        stage = SP<AudioCaptureSourceWithEffects>(new AudioCaptureSourceWithEffects(inner, clock));
        CaptureSettings settings;
        settings.audio.quality = quality;
        settings.effects.useClickSounds = true;
        settings.effects.volume = volume;
        settings.effects.custom = custom;
        Provider provider;
        provider.uid = "scripted";
        stage->SetSettings(settings, provider);
        clock->Start();
        stage->StartCapture();
    }

    RefPtr<Proc::IDataAudio> read(const RefPtr<Proc::IDataAudio>& packet)
    {
        inner->Push(packet);
        return stage->Read();
    }

    // Clicks at the clock's time `at` and reads packets made by `make` until one is not all `background`.
    RefPtr<Proc::IDataAudio> clickAndHear(XServer& server, long long at, const std::function<RefPtr<Proc::IDataAudio>()>& make,
        std::int16_t background, bool release = false)
    {
        chronometer->Set(at);
        server.button(1, true);
        if (release)
            server.button(1, false);
        RefPtr<Proc::IDataAudio> heard;
        Klipwerk::Test::ProgramSession::waitFor([&] {
            RefPtr<Proc::IDataAudio> packet = read(make());
            const auto* samples = reinterpret_cast<const std::int16_t*>(packet->GetPlaneData(0));
            if (std::any_of(samples, samples + packet->GetPlaneSize() / 2, [&](std::int16_t s) { return s != background; }))
                heard = packet;
            return heard != nullptr;
        }, 15000);
        return heard;
    }

    std::shared_ptr<Time::ManualChronometer> chronometer = std::make_shared<Time::ManualChronometer>();
    std::shared_ptr<CaptureClock> clock;
    SP<ScriptedAudio> inner;
    SP<AudioCaptureSourceWithEffects> stage;
};

} // namespace

TEST(ClickSounds, SoundsDecodeAtTheRecordingRateAndMissingFilesAreReported)
{
    const Sound at48 = builtIn("clickdown.wav", 48000);
    const Sound at96 = builtIn("clickdown.wav", 96000);
    const Sound at11 = builtIn("clickdown.wav", 11025);
    ASSERT_GT(at48.size(), 1000u);
    EXPECT_NEAR(double(at96.size()), 2.0 * at48.size(), 4.0);
    EXPECT_NEAR(double(at11.size()), at48.size() * 11025.0 / 48000.0, 4.0);
    EXPECT_FALSE(builtIn("clickup.wav", 48000).empty());

    ErrorLines errors;
    Sound sound {1, 2, 3};
    EXPECT_FALSE(AudioCaptureSourceWithEffects::LoadWaveFile(QStringLiteral("/no/such/click.wav"), 48000, sound));
    EXPECT_TRUE(sound.empty());
    EXPECT_TRUE(errors.any("Can't read sound file \"/no/such/click.wav\""));
    // Only local files are opened, whatever the text looks like.
    EXPECT_FALSE(AudioCaptureSourceWithEffects::LoadWaveFile(QStringLiteral("http://127.0.0.1:9/click.wav"), 48000, sound));
    EXPECT_FALSE(AudioCaptureSourceWithEffects::LoadWaveFile(QStringLiteral("concat:/etc/passwd"), 48000, sound));

    // A long file is cut at 10 s.
    QTemporaryDir folder;
    const QString longFile = folder.path() + QStringLiteral("/long.wav");
    writeWave(longFile, 8000, 1, Sound(8000 * 12, 1000));
    ASSERT_TRUE(AudioCaptureSourceWithEffects::LoadWaveFile(longFile, 8000, sound));
    EXPECT_EQ(sound.size(), 80000u);
}

TEST(ClickSounds, PressSoundStartsAtThePressAndTheReleaseFollowsItsEnd)
{
    XServer server;
    KW_START_XSERVER(server);
    ClickBench bench(7, 1.0f); // 48 kHz stereo
    const Sound press = builtIn("clickdown.wav", 48000);
    const Sound release = builtIn("clickup.wav", 48000);
    ASSERT_GE(press.size(), 1440u);
    ASSERT_LT(press.size(), 2400u);

    // A press at 1.5 s into the recording, in a packet from 1.49 s to 1.51 s.
    const long long pressAt = 2500000;
    RefPtr<Proc::IDataAudio> first
        = bench.clickAndHear(server, pressAt, [&] { return filled(pressAt - 10000, 960, 2, 48000, 0); }, 0);
    ASSERT_TRUE(first) << "the press was never heard";
    for (unsigned f = 0; f < 480; ++f)
        ASSERT_EQ(sampleAt(*first, f, 0, 2), 0) << f;
    for (unsigned f = 480; f < 960; ++f) {
        ASSERT_EQ(sampleAt(*first, f, 0, 2), press[f - 480]) << f;
        ASSERT_EQ(sampleAt(*first, f, 1, 2), press[f - 480]) << f;
    }
    // Released 10 ms later, while the press sound still plays.
    bench.chronometer->Set(pressAt + 20000);
    server.button(1, false);
    RefPtr<Proc::IDataAudio> second = bench.read(filled(pressAt + 10000, 960, 2, 48000, 0));
    for (unsigned f = 0; f < 960; ++f)
        ASSERT_EQ(sampleAt(*second, f, 0, 2), press[480 + f]) << "continues from sample 480";
    // The press sound ends inside this packet; the release waits for the next one.
    RefPtr<Proc::IDataAudio> third = bench.read(filled(pressAt + 30000, 960, 2, 48000, 0));
    const std::size_t rest = press.size() - 1440;
    for (unsigned f = 0; f < 960; ++f)
        ASSERT_EQ(sampleAt(*third, f, 0, 2), f < rest ? press[1440 + f] : 0) << f;
    // The release is heard from the start of the first packet after the press sound (once the
    // listener has it; the clock stands still meanwhile, so its time does not depend on when).
    RefPtr<Proc::IDataAudio> fourth;
    QDeadlineTimer deadline(15000);
    do {
        fourth = bench.read(filled(pressAt + 50000, 960, 2, 48000, 0));
    } while (sampleAt(*fourth, 0, 0, 2) == 0 && sampleAt(*fourth, 1, 0, 2) == 0 && !deadline.hasExpired());
    for (unsigned f = 0; f < std::min<std::size_t>(960, release.size()); ++f)
        ASSERT_EQ(sampleAt(*fourth, f, 1, 2), release[f]) << f;
}

TEST(ClickSounds, AddedSamplesSaturateAndCustomSoundsHaveNoRelease)
{
    XServer server;
    KW_START_XSERVER(server);
    QTemporaryDir folder;
    const QString custom = folder.path() + QStringLiteral("/mine.wav");
    // 10 ms at 24 kHz: +20000 then -20000, resampled to 96 kHz mono.
    Sound mine(240, 20000);
    std::fill(mine.begin() + 120, mine.end(), std::int16_t(-20000));
    writeWave(custom, 24000, 1, mine);
    ClickBench bench(8, 1.0f, custom);

    const long long pressAt = 3000000;
    RefPtr<Proc::IDataAudio> heard
        = bench.clickAndHear(server, pressAt, [&] { return filled(pressAt - 1000, 96 * 30, 1, 96000, 30000); }, 30000, true);
    ASSERT_TRUE(heard);
    const auto* samples = reinterpret_cast<const std::int16_t*>(heard->GetPlaneData(0));
    const unsigned count = 96 * 30;
    EXPECT_EQ(*std::max_element(samples, samples + count), 32767) << "clamped, not wrapped";
    EXPECT_LT(*std::min_element(samples, samples + count), 30000);
    EXPECT_EQ(samples[0], 30000) << "before the press";
    // Once the custom sound is over nothing more is added, release or not.
    for (int i = 0; i < 20; ++i) {
        RefPtr<Proc::IDataAudio> after = bench.read(filled(pressAt + 29000 + i * 30000, count, 1, 96000, -30000));
        const auto* values = reinterpret_cast<const std::int16_t*>(after->GetPlaneData(0));
        ASSERT_TRUE(std::all_of(values, values + count, [](std::int16_t v) { return v == -30000; })) << i;
    }
}
