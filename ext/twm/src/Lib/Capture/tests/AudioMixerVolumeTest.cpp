#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <corebase/LogLevel.h>
#include <mediahub/CoreManager.h>

#include "Capture/CaptureSource/AudioCaptureSourceMixer.h"
#include "Capture/CaptureSource/AudioCaptureSourceVolume.h"
#include "Capture/CaptureSource/AudioHelper.h"
#include "ScriptedSources.h"
#include "SyntheticSources.h"

using namespace CaptureTest;
using Synthetic::ToneGenerator;

namespace {

class LineCatcher : public google::LogSink
{
public:
    LineCatcher() { google::AddLogSink(this); }
    ~LineCatcher() override { google::RemoveLogSink(this); }
    void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&, const char* message,
        size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.emplace_back(message, length);
    }
    int count(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
            [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

std::shared_ptr<CaptureClock> startedClock()
{
    auto clock = std::make_shared<CaptureClock>(std::make_shared<Time::ManualChronometer>(2000000));
    clock->Start();
    return clock;
}

SP<ToneGenerator> tone(const std::shared_ptr<CaptureClock>& clock, double frequency, double amplitude)
{
    ToneGenerator::Options options;
    options.frequency = frequency;
    options.amplitude = amplitude;
    options.paced = false;
    return SP<ToneGenerator>(new ToneGenerator(clock, options));
}

std::int16_t saturated(long value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

SP<AudioCaptureSourceMixer> emptyMixer()
{
    return SP<AudioCaptureSourceMixer>(new AudioCaptureSourceMixer(Core::CoreManager::Instance().GetFilterFactory()));
}

} // namespace

TEST(AudioMixer, TwoTonesAtFullLevelAddWithSaturation)
{
    auto clock = startedClock();
    SP<ToneGenerator> a = tone(clock, 1000, 0.7);
    SP<ToneGenerator> b = tone(clock, 1500, 0.6);
    SP<IAudioCaptureSource> mixer
        = AudioHelper::CreateMixedStream(SP<IAudioCaptureSource>(a), SP<IAudioCaptureSource>(b));
    EXPECT_EQ(mixer->GetFormatCodec()->GetSampleInfo(), a->GetSampleInfo());
    mixer->StartCapture();
    EXPECT_TRUE(a->IsCapturing());
    EXPECT_TRUE(b->IsCapturing());

    long long index = 0;
    int clipped = 0;
    int mismatches = 0;
    for (int packet = 0; packet < 10; ++packet) {
        RefPtr<Proc::IDataAudio> mixed = mixer->Read();
        ASSERT_TRUE(mixed);
        EXPECT_EQ(mixed->GetTimeStamp(), 2000000 + 10000 * packet);
        EXPECT_EQ(mixed->GetDuration(), 10000);
        const auto* samples = reinterpret_cast<const std::int16_t*>(mixed->GetPlaneData(0));
        for (unsigned i = 0; i < mixed->GetSampleCount(); ++i, ++index) {
            const long sum = static_cast<long>(a->SampleAt(index)) + b->SampleAt(index);
            clipped += sum != saturated(sum);
            for (int channel = 0; channel < 2; ++channel)
                mismatches += samples[2 * i + channel] != saturated(sum);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(clipped, 0);
    mixer->StopCapture();
    EXPECT_FALSE(a->IsCapturing());
    EXPECT_FALSE(mixer->IsCapturing());
}

TEST(AudioMixer, FirstReadIsTracedOnce)
{
    const int verbosity = Core::VerboseLevel();
    const int severity = Core::MinLogLevel();
    Core::SetVerboseLevel(30);
    Core::SetMinLogLevel(0);
    LineCatcher lines;
    auto clock = startedClock();
    SP<IAudioCaptureSource> mixer = AudioHelper::CreateMixedStream(
        SP<IAudioCaptureSource>(tone(clock, 440, 0.1)), SP<IAudioCaptureSource>(tone(clock, 880, 0.1)));
    mixer->StartCapture();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(mixer->Read());
    mixer->StopCapture();
    Core::SetVerboseLevel(verbosity);
    Core::SetMinLogLevel(severity);
    EXPECT_EQ(lines.count("AudioCaptureSourceMixer::Read() BEFORE MIXING"), 1);
    EXPECT_EQ(lines.count("    DATA POINTER: "), 1);
}

TEST(AudioMixer, TheMixerKeepsItsOwnState)
{
    SP<AudioCaptureSourceMixer> empty = emptyMixer();
    EXPECT_FALSE(empty->GetFormatCodec());
    empty->StartCapture();
    EXPECT_TRUE(empty->IsCapturing());
    empty->StopCapture();
    EXPECT_FALSE(empty->IsCapturing());

    SP<AudioCaptureSourceMixer> mixer = emptyMixer();
    SP<ScriptedAudio> source(new ScriptedAudio());
    mixer->AddSource(source, 100);
    mixer->StartCapture();
    // A source that stops by itself does not stop the mixer.
    source->StopCapture();
    EXPECT_TRUE(mixer->IsCapturing());
    mixer->StopCapture();
    EXPECT_EQ(source->stops, 2);
}

TEST(AudioVolume, TheFactorScalesTheSamplesAndLoudOnesSaturate)
{
    for (double factor : {0.5, 1.0, 3.0}) {
        auto clock = startedClock();
        SP<ToneGenerator> source = tone(clock, 1000, 0.5);
        SP<IAudioCaptureSource> volume(new AudioCaptureSourceVolume(source, factor));
        EXPECT_EQ(volume->GetFormatCodec()->GetSampleInfo(), source->GetSampleInfo()) << factor;
        volume->StartCapture();
        long long index = 0;
        int mismatches = 0;
        for (int packet = 0; packet < 5; ++packet) {
            RefPtr<Proc::IDataAudio> scaled = volume->Read();
            ASSERT_TRUE(scaled) << factor;
            EXPECT_EQ(scaled->GetTimeStamp(), 2000000 + 10000 * packet) << factor;
            EXPECT_EQ(scaled->GetSampleInfo(), source->GetSampleInfo()) << factor;
            const auto* samples = reinterpret_cast<const std::int16_t*>(scaled->GetPlaneData(0));
            for (unsigned i = 0; i < scaled->GetSampleCount(); ++i, ++index)
                mismatches += samples[2 * i] != saturated(std::lround(source->SampleAt(index) * factor));
        }
        EXPECT_EQ(mismatches, 0) << factor;
        volume->StopCapture();
        EXPECT_FALSE(source->IsCapturing());
    }
}
