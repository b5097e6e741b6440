#include <cstring>
#include <vector>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <libVorlixAudIO/AudioDeviceManager.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/Tone.h>

#include "Capture/CaptureSource/AudioHelper.h"
#include "Capture/CaptureSource/CaptureSourceFactory.h"
#include "RecordedFiles.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using Klipwerk::Test::PulseDaemon;

namespace {

// The first channel of `seconds` of a started chain, as floats, with the packets' stamps.
std::vector<float> record(const SP<IAudioCaptureSource>& chain, double seconds, int rate, std::vector<long long>* stamps)
{
    std::vector<float> samples;
    while (samples.size() < seconds * rate) {
        RefPtr<Proc::IDataAudio> packet = chain->Read();
        if (!packet)
            break;
        if (stamps)
            stamps->push_back(packet->GetTimeStamp());
        const auto* values = reinterpret_cast<const std::int16_t*>(packet->GetPlaneData(0));
        for (unsigned i = 0; i < packet->GetSampleCount(); ++i)
            samples.push_back(values[2 * i] / 32768.f);
    }
    return samples;
}

class AudioInputsPulseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PulseDaemon::Options options;
        options.frequency = 1000;
        if (!PulseDaemon::isInstalled())
            GTEST_SKIP() << "pulseaudio is not installed";
        ASSERT_TRUE(daemon.start(options)) << daemon.error().toStdString();
        settings.audio.quality = 5; // 44.1 kHz stereo
    }
    void TearDown() override { AudIO::AudioDeviceManager::Uninitialize(); }

    ICaptureSourceFactory::Context context() { return {settings, clockBase, registry}; }

    PulseDaemon daemon;
    CaptureSettings settings;
    std::shared_ptr<CaptureClock> clock = std::make_shared<CaptureClock>();
    std::shared_ptr<ICaptureClock> clockBase = clock; // the context refers to it
    CaptureSourceRegistry registry;
};

} // namespace

TEST_F(AudioInputsPulseTest, SystemSoundRecordsTheSinkAndMixesWithAMicrophone)
{
    CaptureSourceFactory factory;
    const AudIO::AudioDeviceInfo monitor = CaptureTest::waitForInput(daemon.monitorName().toStdString());
    ASSERT_TRUE(monitor.IsValid());
    ASSERT_GE(daemon.loadModule("module-sine-source", "source_name=kw_mic frequency=440"), 0);
    const AudIO::AudioDeviceInfo microphone = CaptureTest::waitForInput("kw_mic");
    ASSERT_TRUE(microphone.IsValid());

    const Provider system(AudioDeviceInfoEx(monitor, DeviceType::SystemAudio), 1.0);
    SP<IAudioCaptureSource> alone = factory.CreateAudioCaptureSource(system, context());
    ASSERT_EQ(alone->GetFormatCodec()->GetSampleInfo(), Conf::SampleInfo(Conf::SampleFormatS16, 44100, Conf::ChannelLayoutStereo));
    clock->Start();
    alone->StartCapture();
    std::vector<long long> stamps;
    const std::vector<float> sink = record(alone, 0.5, 44100, &stamps);
    alone->StopCapture();
    ASSERT_GE(sink.size(), 44100u / 2);
    EXPECT_GT(Klipwerk::Test::toneEnergy(sink, 44100, 1000), 100 * Klipwerk::Test::toneEnergy(sink, 44100, 440));
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
    EXPECT_GE(stamps.front(), 0) << "cut to the recording's time line";
    EXPECT_LT(stamps.front(), 1000000);

    SP<IAudioCaptureSource> mixed = AudioHelper::CreateMixedStream(factory.CreateAudioCaptureSource(system, context()),
        factory.CreateAudioCaptureSource(Provider(AudioDeviceInfoEx(microphone, DeviceType::Microphone), 1.0), context()));
    mixed->StartCapture();
    const std::vector<float> both = record(mixed, 1.0, 44100, nullptr);
    mixed->StopCapture();
    const double control = Klipwerk::Test::toneEnergy(both, 44100, 700);
    EXPECT_GT(Klipwerk::Test::toneEnergy(both, 44100, 1000), 100 * control);
    EXPECT_GT(Klipwerk::Test::toneEnergy(both, 44100, 440), 100 * control);
}

TEST_F(AudioInputsPulseTest, UnknownInputsGiveNoReader)
{
    CaptureSourceFactory factory;
    Provider gone(AudioDeviceInfoEx(DeviceType::Microphone, "kw_gone"), 1.0);
    gone.uid = "kw_gone";
    try {
        factory.CreateAudioCaptureSource(gone, context());
        FAIL() << "no exception";
    } catch (const ICaptureSource::InitializationException& error) {
        EXPECT_EQ(error.description(), "Can't create reader");
    }
}

TEST_F(AudioInputsPulseTest, MixedSystemSoundEncodesToAacWithTheToneInIt)
{
    CaptureSourceFactory factory;
    const AudIO::AudioDeviceInfo monitor = CaptureTest::waitForInput(daemon.monitorName().toStdString());
    ASSERT_GE(daemon.loadModule("module-sine-source", "source_name=kw_mic frequency=440"), 0);
    const AudIO::AudioDeviceInfo microphone = CaptureTest::waitForInput("kw_mic");
    ASSERT_TRUE(monitor.IsValid() && microphone.IsValid());
    SP<IAudioCaptureSource> mixed = AudioHelper::CreateMixedStream(
        factory.CreateAudioCaptureSource(Provider(AudioDeviceInfoEx(monitor, DeviceType::SystemAudio), 1.0), context()),
        factory.CreateAudioCaptureSource(Provider(AudioDeviceInfoEx(microphone, DeviceType::Microphone), 1.0), context()));
    clock->Start();
    mixed->StartCapture();
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/sound.mkv");
    Core::Property aac = CaptureTest::codecSettings("aac");
    aac.SetChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, 44100LL);
    RefPtr<Proc::IStreamAudio> input(new CaptureTest::FirstSeconds<IAudioCaptureSource, Proc::IStreamAudio>(mixed, 1500000));
    ASSERT_TRUE(CaptureTest::encodeToMatroska({Core::GetEncoderFactory()->CreateEncoderAudio(input, aac)}, path.toStdString()));
    EXPECT_EQ(CaptureTest::probeFile(path)["streams"].toArray()[0].toObject()["codec_name"].toString(), "aac");
    const QByteArray decoded = CaptureTest::decodeFile(path, {"-f", "f32le", "-ac", "1", "-ar", "44100"});
    std::vector<float> samples(static_cast<std::size_t>(decoded.size()) / sizeof(float));
    std::memcpy(samples.data(), decoded.constData(), samples.size() * sizeof(float));
    ASSERT_GT(samples.size(), 44100u);
    const double control = Klipwerk::Test::toneEnergy(samples, 44100, 700);
    EXPECT_GT(Klipwerk::Test::toneEnergy(samples, 44100, 1000), 100 * control);
    EXPECT_GT(Klipwerk::Test::toneEnergy(samples, 44100, 440), 100 * control);
}
