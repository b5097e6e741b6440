#include <gtest/gtest.h>

#include <libVorlixAudIO/AudioReader.h>
#include <timekit/Clock.h>

#include "Capture/CaptureSource/AudioCaptureSource.h"
#include "ScriptedSources.h"
#include "Util/Audio/AbstractAudioReaderFactory.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

class FakeReader final : public AudIO::AudioReader
{
public:
    void Start() override { running = true; }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    RefPtr<Proc::IDataAudio> Read() const override
    {
        if (fail)
            VORLIX_THROW(Exception, "gone");
        return running ? CaptureTest::MakeAudio(5, 10) : nullptr;
    }
    long long GetDuration() const override { return 1234; }
    AudIO::AudioMetrics GetMetrics() const override
    {
        return {22050, Conf::SampleFormatS16, Conf::ChannelLayoutStereo};
    }

    bool running = false;
    bool fail = false;
};

class FakeFactory final : public AbstractAudioReaderFactory
{
public:
    FakeFactory() { RegisterSelf(this); }
    ~FakeFactory() override { UnregisterSelf(this); }
    std::shared_ptr<AudIO::AudioReader> CreateReader(
        const std::string& uid, int quality, const std::shared_ptr<Time::IChronometer>& chronometer) override
    {
        asked = {uid, quality};
        lastChronometer = chronometer;
        return uid == "none" ? nullptr : reader;
    }

    std::shared_ptr<FakeReader> reader = std::make_shared<FakeReader>();
    std::pair<std::string, int> asked;
    std::shared_ptr<Time::IChronometer> lastChronometer;
};

} // namespace

TEST(AudioCaptureSource, TurnsTheFactorysReaderIntoASource)
{
    FakeFactory factory;
    auto chronometer = Time::ClockFactory::CreateChronometer();
    SP<AudioCaptureSource> source(new AudioCaptureSource(chronometer));
    EXPECT_FALSE(source->Read());
    EXPECT_EQ(source->GetDuration(), 0);
    EXPECT_FALSE(source->GetFormatCodec());
    EXPECT_FALSE(source->IsCapturing());
    source->StopCapture(); // never started: nothing happens

    CaptureSettings settings;
    settings.audio.quality = 3;
    Provider provider;
    provider.uid = "mic";
    source->SetSettings(settings, provider);
    EXPECT_EQ(factory.asked, (std::pair<std::string, int>("mic", 3)));
    EXPECT_EQ(factory.lastChronometer, chronometer);
    auto format = source->GetFormatCodec();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetSampleInfo(), Conf::SampleInfo(Conf::SampleFormatS16, 22050, Conf::ChannelLayoutStereo));

    source->StartCapture();
    EXPECT_TRUE(source->IsCapturing());
    EXPECT_EQ(source->GetDuration(), 1234);
    EXPECT_TRUE(source->Read());
    factory.reader->fail = true;
    try {
        source->Read();
        FAIL() << "no exception";
    } catch (const ICaptureSource::ReadException& error) {
        EXPECT_EQ(error.GetSourceKind(), ICaptureSource::AudioSource);
        EXPECT_EQ(error.description(), "Can't read audio data");
    }
    source->StopCapture();
    EXPECT_EQ(source->GetDuration(), 0);

    provider.uid = "none";
    try {
        source->SetSettings(settings, provider);
        FAIL() << "no exception";
    } catch (const ICaptureSource::InitializationException& error) {
        EXPECT_EQ(error.GetSourceKind(), ICaptureSource::AudioSource);
        EXPECT_EQ(error.description(), "Can't create reader");
    }
    EXPECT_FALSE(source->Read()) << "the old reader was let go";
    EXPECT_THROW(SP<AudioCaptureSource>(new AudioCaptureSource(nullptr)), std::logic_error);
}
