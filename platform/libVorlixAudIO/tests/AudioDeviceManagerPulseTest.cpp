#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/AudioQuality.h>
#include <libVorlixAudIO/AudioReader.h>
#include <libVorlixAudIO/IAudioDeviceManagerObserver.h>
#include <libVorlixAudIO/RecordingStream.h>

#include <formatconf/SampleInfo.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/Tone.h>
#include <timekit/Clock.h>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using namespace Vorlix::AudIO;
using Klipwerk::Test::PulseDaemon;

namespace {

constexpr int kWaitMs = 10000;

class Recorder : public IAudioDeviceManagerObserver
{
public:
    void OnAudioDevicesChanged(const std::vector<AudioDeviceInfo>& devices) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        lists.push_back(devices);
    }
    void OnAudioDeviceConnected(const AudioDeviceInfo& device) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        connected.push_back(device.uid);
    }
    void OnAudioDeviceDisconnected(const AudioDeviceInfo& device) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        disconnected.push_back(device.uid);
    }
    bool lastListHas(const std::string& uid)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return !lists.empty()
            && std::any_of(lists.back().begin(), lists.back().end(), [&](auto const& d) { return d.uid == uid; });
    }
    bool saw(std::vector<std::string> const& list, const std::string& uid)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(list.begin(), list.end(), uid) != list.end();
    }

    std::mutex mutex;
    std::vector<std::vector<AudioDeviceInfo>> lists;
    std::vector<std::string> connected;
    std::vector<std::string> disconnected;
};

class AudioDeviceManagerPulseTest : public ::testing::Test
{
protected:
    void SetUp() override { KW_START_PULSE(daemon); }
    void TearDown() override { AudioDeviceManager::Uninitialize(); }

    AudioDeviceInfo toneInput() { return AudioDeviceManager::Instance()->FindDeviceByUid("kw_tone"); }

    PulseDaemon daemon;
};

// Mono samples of the blocks as floats.
std::vector<float> samplesOf(std::vector<Vorlix::RefPtr<Vorlix::Proc::IDataAudio>> const& blocks)
{
    std::vector<float> samples;
    for (auto const& block : blocks) {
        auto const* data = reinterpret_cast<std::int16_t const*>(block->GetPlaneData(0));
        for (unsigned i = 0; i < block->GetSampleCount(); ++i)
            samples.push_back(data[i] / 32768.f);
    }
    return samples;
}

} // namespace

TEST_F(AudioDeviceManagerPulseTest, ListsInputsWithTheirKindAndFollowsHotPlugging)
{
    AudioDeviceManager* manager = AudioDeviceManager::Instance();
    const AudioDeviceInfo tone = AudioDeviceManager::Instance()->FindDeviceByUid("kw_tone");
    ASSERT_TRUE(tone.IsValid());
    EXPECT_EQ(tone.name, "Tone at 440 Hz");
    EXPECT_EQ(tone.flags, AudioDeviceInfo::FlagMicrophone | AudioDeviceInfo::FlagVirtual);
    EXPECT_FALSE(tone.IsGrabber());

    const AudioDeviceInfo monitor = manager->FindDeviceByUid(daemon.monitorName().toStdString());
    ASSERT_TRUE(monitor.IsValid());
    EXPECT_TRUE(monitor.IsGrabber());
    EXPECT_FALSE(monitor.HasFlag(AudioDeviceInfo::FlagMicrophone));
    EXPECT_EQ(manager->GetInputs().size(), 2u);
    EXPECT_FALSE(manager->FindDeviceByUid("kw_nothing").IsValid());
    EXPECT_FALSE(manager->FindDeviceByUid("").IsValid());

    Recorder recorder;
    manager->RegisterObserver(&recorder);
    const int module = daemon.loadModule("module-sine-source", "source_name=kw_extra frequency=1000");
    ASSERT_GE(module, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.lastListHas("kw_extra"); }, kWaitMs));
    EXPECT_TRUE(recorder.saw(recorder.connected, "kw_extra"));
    EXPECT_TRUE(manager->FindDeviceByUid("kw_extra").IsValid());

    ASSERT_TRUE(daemon.unloadModule(module));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.saw(recorder.disconnected, "kw_extra"); }, kWaitMs));
    EXPECT_FALSE(recorder.lastListHas("kw_extra"));
    EXPECT_TRUE(recorder.lastListHas("kw_tone"));
    manager->UnregisterObserver(&recorder);

    // A volume change is no change of the device list.
    const size_t lists = recorder.lists.size();
    manager->RegisterObserver(&recorder);
    daemon.control({"set-source-volume", "kw_tone", "50%"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(manager->GetInputMasterVolume("kw_tone") - 0.5f) < 0.01f; }, kWaitMs));
    manager->UnregisterObserver(&recorder);
    EXPECT_EQ(recorder.lists.size(), lists);
}

TEST_F(AudioDeviceManagerPulseTest, MasterVolumeReachesTheServerAndPeaksStayInRange)
{
    AudioDeviceManager* manager = AudioDeviceManager::Instance();
    manager->SetInputMasterVolume("kw_tone", 0.8f);
    EXPECT_FLOAT_EQ(manager->GetInputMasterVolume("kw_tone"), float(52429) / 65536);
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon.sourceVolumePercent("kw_tone") == 80; }, kWaitMs));
    manager->SetInputMasterVolume("kw_tone", -3.f);
    EXPECT_EQ(manager->GetInputMasterVolume("kw_tone"), 0.f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon.sourceVolumePercent("kw_tone") == 0; }, kWaitMs));
    manager->SetInputMasterVolume("kw_tone", 1.f);
    EXPECT_EQ(manager->GetInputMasterVolume("kw_nothing"), 0.f);
    manager->SetInputMasterVolume("kw_nothing", 0.5f); // ignored

    EXPECT_EQ(manager->GetInputPeakValue("kw_nothing"), 0.f);
    float peak = 0.f;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (peak = manager->GetInputPeakValue("kw_tone")) > 0.f; }, kWaitMs));
    EXPECT_LE(peak, 1.f);
}

TEST_F(AudioDeviceManagerPulseTest, ReadersRecordTheToneInTheQualitysFormatWithContiguousTimes)
{
    AudioDeviceManager* manager = AudioDeviceManager::Instance();
    auto chronometer = Vorlix::Time::ClockFactory::CreateChronometer();
    struct Row
    {
        int quality, rate, layout;
    } const rows[] = {{0, 11025, 1}, {1, 11025, 2}, {3, 22050, 2}, {4, 44100, 1}, {5, 44100, 2}, {7, 48000, 2},
        {8, 96000, 1}, {9, 96000, 2}};
    for (auto const& row : rows) {
        auto reader = manager->CreateReader(toneInput(), row.quality, chronometer);
        ASSERT_TRUE(reader) << row.quality;
        const AudioMetrics metrics = reader->GetMetrics();
        EXPECT_EQ(metrics.sampleRate, row.rate) << row.quality;
        EXPECT_EQ(metrics.channelLayout, row.layout) << row.quality;
        EXPECT_EQ(metrics.sampleFormat, Vorlix::Conf::SampleFormatS16);
    }
    EXPECT_FALSE(manager->CreateReader(toneInput(), 10, chronometer));
    EXPECT_FALSE(manager->CreateReader(toneInput(), -1, chronometer));
    EXPECT_FALSE(manager->CreateReader(toneInput(), 5, nullptr));
    EXPECT_FALSE(manager->CreateReader(AudioDeviceInfo(7, "kw_nothing", "x", 1), 5, chronometer));

    auto reader = manager->CreateReader(toneInput(), Quality44100Mono, chronometer);
    auto stream = RecordingStream::Create(reader);
    stream->Start();
    EXPECT_TRUE(reader->IsRunning());
    std::vector<Vorlix::RefPtr<Vorlix::Proc::IDataAudio>> blocks;
    long long samples = 0;
    while (samples < 44100 / 2) {
        auto block = stream->Read();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetSampleInfo(), Vorlix::Conf::SampleInfo(Vorlix::Conf::SampleFormatS16, 44100, 1));
        if (!blocks.empty()) {
            auto const& last = blocks.back();
            EXPECT_EQ(block->GetTimeStamp(), blocks.front()->GetTimeStamp() + samples * 1000000 / 44100);
            EXPECT_GE(block->GetTimeStamp(), last->GetTimeStamp() + last->GetDuration() - 1);
        }
        samples += block->GetSampleCount();
        blocks.push_back(block);
    }
    EXPECT_GE(blocks.front()->GetTimeStamp(), 0);
    EXPECT_GE(stream->GetDuration(), samples * 1000000 / 44100);
    const std::vector<float> tone = samplesOf(blocks);
    EXPECT_GT(Klipwerk::Test::toneEnergy(tone, 44100, 440), 100 * Klipwerk::Test::toneEnergy(tone, 44100, 1000));

    // Terminated, the stream hands out what is left and then ends.
    stream->Terminate();
    EXPECT_FALSE(reader->IsRunning());
    while (stream->Read()) { }
    EXPECT_FALSE(stream->Read());
    EXPECT_THROW(stream->RequestSeek(0, nullptr), Vorlix::Exception);
    auto format = stream->GetFormatCodec();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetSampleInfo(), Vorlix::Conf::SampleInfo(Vorlix::Conf::SampleFormatS16, 44100, 1));
}

TEST_F(AudioDeviceManagerPulseTest, AReaderWhoseInputGoesAwayFailsItsRead)
{
    const int module = daemon.loadModule("module-sine-source", "source_name=kw_extra frequency=1000");
    ASSERT_GE(module, 0);
    AudioDeviceManager* manager = AudioDeviceManager::Instance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->FindDeviceByUid("kw_extra").IsValid(); }, kWaitMs));
    auto reader = manager->CreateReader(manager->FindDeviceByUid("kw_extra"), Quality22050Mono,
        Vorlix::Time::ClockFactory::CreateChronometer());
    ASSERT_TRUE(reader);
    reader->Start();
    ASSERT_TRUE(reader->Read());
    ASSERT_TRUE(daemon.unloadModule(module));
    bool failed = false;
    for (int i = 0; i < 10000 && !failed; ++i) {
        try {
            if (!reader->Read())
                break;
        } catch (AudioReader::Exception const&) {
            failed = true;
        }
    }
    EXPECT_TRUE(failed);
    reader->Stop();
}

// No server: nothing is listed, nothing can be recorded, and nobody waits for an answer.
TEST(AudioDeviceManagerNoServerTest, WithoutAServerThereAreNoInputs)
{
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/kw-no-server/native");
    AudioDeviceManager::Uninitialize();
    AudioDeviceManager* manager = AudioDeviceManager::Instance();
    EXPECT_TRUE(manager->GetInputs().empty());
    EXPECT_FALSE(manager->FindDeviceByUid("kw_tone").IsValid());
    EXPECT_FALSE(manager->CreateReader(AudioDeviceInfo(1, "kw_tone", "x", 1), 5,
        Vorlix::Time::ClockFactory::CreateChronometer()));
    EXPECT_EQ(manager->GetInputPeakValue("kw_tone"), 0.f);
    manager->SetInputMasterVolume("kw_tone", 0.5f);
    AudioDeviceManager::Uninitialize();
    if (saved.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
}
