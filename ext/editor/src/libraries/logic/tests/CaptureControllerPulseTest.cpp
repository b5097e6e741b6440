#include "CaptureTestSupport.h"

#include "Capture/Controller.h"

#include <testsupport/PulseDaemon.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

using namespace CaptureTest;
using Capture::Audio;
using Klipwerk::Test::PulseDaemon;

namespace {

class CaptureControllerPulseTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        KW_START_PULSE(daemon);
        controller = std::make_unique<Capture::Controller>();
    }
    void TearDown() override
    {
        page.reset();
        controller.reset();
        CaptureFixture::TearDown();
    }

    bool lastListHas(std::string const& id)
    {
        return !page->lists.empty() && page->lists.back().names.count(id) != 0;
    }

    PulseDaemon daemon;
    std::unique_ptr<Capture::Controller> controller;
    std::unique_ptr<VoiceOverPage> page = std::make_unique<VoiceOverPage>();
};

} // namespace

TEST_F(CaptureControllerPulseTest, TheToneInputIsListedAndTheMonitorIsNotAndNewInputsAreAnnounced)
{
    page->requestDevices();
    ASSERT_EQ(page->lists.size(), 1u);
    EXPECT_EQ(page->lists[0].ids, (std::deque<std::string> {"kw_tone"}));
    EXPECT_EQ(page->lists[0].names.at("kw_tone"), "Tone at 440 Hz");

    const int module = daemon.loadModule("module-sine-source", "source_name=kw_extra frequency=1000");
    ASSERT_GE(module, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastListHas("kw_extra"); }, kWaitMs));
    EXPECT_FALSE(lastListHas(daemon.monitorName().toStdString()));
    ASSERT_TRUE(daemon.unloadModule(module));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lastListHas("kw_extra"); }, kWaitMs));
}

TEST_F(CaptureControllerPulseTest, RecordingTheToneInputWritesANumberedWaveFileOfTheTone)
{
    Audio* audio = page->add("kw_tone", 80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon.sourceVolumePercent("kw_tone") == 80; }, kWaitMs));

    page->setState(audio, Audio::Preparing);
    ASSERT_EQ(audio->state, Audio::Preparing);
    QElapsedTimer recording;
    recording.start();
    page->setState(audio, Audio::Recording);
    ASSERT_EQ(audio->state, Audio::Recording) << VoiceOverPage::text(audio->errorString).toStdString();
    QTest::qWait(1500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->peakValue > 0; }, kWaitMs));
    page->setState(audio, Audio::Idle);
    const double recordedSeconds = recording.elapsed() / 1000.0;

    EXPECT_EQ(audio->state, Audio::Idle);
    EXPECT_EQ(page->started, 1);
    EXPECT_EQ(page->stopped, 1);
    EXPECT_EQ(page->errored, 0);
    EXPECT_EQ(audio->volume, 80);
    EXPECT_GT(audio->peakValue, 0.0);
    EXPECT_LE(audio->peakValue, 1.0);
    ASSERT_GE(page->durations.size(), 3u);
    EXPECT_TRUE(std::is_sorted(page->durations.begin(), page->durations.end()));
    EXPECT_GT(page->durations.back(), 1000);

    const QString path = VoiceOverPage::text(audio->filePath);
    EXPECT_TRUE(QRegularExpression("/Rec-1-\\d{4}\\.\\d\\d\\.\\d\\d-\\d\\d\\.\\d\\d\\.\\d\\d\\.wav$").match(path).hasMatch())
        << path.toStdString();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    const WaveFile wave = WaveFile::read(path);
    ASSERT_TRUE(wave.valid);
    EXPECT_EQ(wave.format, 1);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_EQ(wave.sampleRate, 44100);
    EXPECT_EQ(wave.channels, 2);
    // As long as it was recording, give or take the input's start-up.
    EXPECT_NEAR(wave.seconds(), recordedSeconds, 0.2);
    EXPECT_GT(wave.energyAt(440), 100 * wave.energyAt(1000));
}

TEST_F(CaptureControllerPulseTest, AVolumeChangeWhileRecordingReachesTheInputAndIsReadBack)
{
    Audio* audio = page->add("kw_tone", 100);
    page->setState(audio, Audio::Recording);
    ASSERT_EQ(audio->state, Audio::Recording);
    page->setVolume(audio, 40);
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon.sourceVolumePercent("kw_tone") == 40; }, kWaitMs));
    // A change made elsewhere shows at the next ticks.
    daemon.control({"set-source-volume", "kw_tone", "65%"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->volume == 65; }, kWaitMs));
    page->setState(audio, Audio::Idle);
    EXPECT_TRUE(WaveFile::read(VoiceOverPage::text(audio->filePath)).valid);
}

namespace {

class CaptureControllerNoServerTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        saved = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + filePath("no-server").toUtf8() + "/native");
    }
    void TearDown() override
    {
        CaptureFixture::TearDown();
        if (saved.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", saved);
    }

    QByteArray saved;
};

} // namespace

// Without a server the list is empty and preparing or starting fails at once.
TEST_F(CaptureControllerNoServerTest, NothingIsListedAndRecordsFailWithoutADevice)
{
    Capture::Controller controller;
    VoiceOverPage page;
    page.requestDevices();
    ASSERT_EQ(page.lists.size(), 1u);
    EXPECT_TRUE(page.lists[0].ids.empty());
    for (int state : {Audio::Preparing, Audio::Recording}) {
        Audio* audio = page.add("kw_tone");
        page.setState(audio, state);
        EXPECT_EQ(audio->state, Audio::Failed);
        EXPECT_EQ(VoiceOverPage::text(audio->errorString), "Can't find a device");
        page.remove(audio);
    }
    EXPECT_TRUE(recordings().isEmpty());
}
