#include "CaptureTestSupport.h"

#include "Capture/Controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QTest>

using namespace CaptureTest;
using Capture::Audio;

namespace {

class CaptureControllerTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        devices = std::make_shared<FakeDevices>();
        devices->inputs = {
            AudioDeviceInfo(1, "mic.virtual", "Virtual microphone", AudioDeviceInfo::FlagMicrophone | AudioDeviceInfo::FlagVirtual),
            AudioDeviceInfo(2, "out.monitor", "Monitor of the speakers", AudioDeviceInfo::FlagGrabber | AudioDeviceInfo::FlagVirtual),
            AudioDeviceInfo(3, "mic.usb", "USB microphone", AudioDeviceInfo::FlagMicrophone),
        };
        auto fake = std::make_unique<FakeDeviceManager>(devices);
        manager = fake.get();
        Vorlix::AudIO::AudioDeviceManager::Install(std::move(fake));
        controller = std::make_unique<Capture::Controller>();
    }
    void TearDown() override
    {
        page.reset();
        controller.reset();
        CaptureFixture::TearDown();
    }

    float volumeOf(std::string const& uid)
    {
        std::lock_guard<std::mutex> lock(devices->mutex);
        return devices->volumes[uid];
    }
    void setPeak(std::string const& uid, float peak)
    {
        std::lock_guard<std::mutex> lock(devices->mutex);
        devices->peaks[uid] = peak;
    }
    // Records for a while, then stops; the file's path.
    QString record(Audio const* audio, int ms = 300)
    {
        page->setState(audio, Audio::Preparing);
        page->setState(audio, Audio::Recording);
        if (audio->state != Audio::Recording)
            return {};
        QTest::qWait(ms);
        page->setState(audio, Audio::Idle);
        return VoiceOverPage::text(audio->filePath);
    }

    std::shared_ptr<FakeDevices> devices;
    FakeDeviceManager* manager = nullptr;
    std::unique_ptr<Capture::Controller> controller;
    std::unique_ptr<VoiceOverPage> page = std::make_unique<VoiceOverPage>();
};

// Counts the timer events that reach one object while it lives.
class TimerEvents : public QObject
{
public:
    explicit TimerEvents(QObject const* receiver)
        : m_receiver(receiver)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_receiver && event->type() == QEvent::Timer)
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    QObject const* m_receiver;
};

} // namespace

// Levels and durations are read only while a record is there to show them: an editor without one never wakes the
// controller.
TEST_F(CaptureControllerTest, TheControllerWakesOnlyWhileItHasARecord)
{
    {
        TimerEvents idle(controller.get());
        QTest::qWait(350);
        EXPECT_EQ(idle.count, 0) << "no record";
    }
    Audio* audio = page->add("mic.usb");
    {
        TimerEvents held(controller.get());
        QTest::qWait(350);
        EXPECT_GT(held.count, 0) << "a record";
    }
    page->remove(audio);
    TimerEvents gone(controller.get());
    QTest::qWait(350);
    EXPECT_EQ(gone.count, 0) << "the record gone";
}

// A record that shows no meter (its page is hidden) leaves the controller asleep, unless it records: the
// duration and a failure of the run are still read.
TEST_F(CaptureControllerTest, TheControllerWakesOnlyWhileARecordMetersOrRecords)
{
    Audio* audio = page->add("mic.usb");
    struct Row
    {
        char const* name;
        bool metering;
        int state;
        bool wakes;
    };
    Row const rows[] = {
        {"metering", true, Audio::Idle, true},
        {"not metering", false, Audio::Idle, false},
        {"recording, not metering", false, Audio::Recording, true},
        {"stopped, not metering", false, Audio::Idle, false},
        {"metering again", true, Audio::Idle, true},
        {"recording, metering", true, Audio::Recording, true},
        {"not metering while recording", false, Audio::Recording, true},
        {"stopped again", false, Audio::Idle, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        page->setMetering(audio, row.metering);
        // A run started here shows the last run's duration until its first tick.
        bool const wasRecording = audio->state == Audio::Recording;
        if (row.state == Audio::Recording && audio->state != Audio::Recording) {
            page->setState(audio, Audio::Preparing);
            page->setState(audio, Audio::Recording);
            ASSERT_EQ(audio->state, Audio::Recording);
        } else if (row.state != audio->state) {
            page->setState(audio, row.state);
        }
        long long const duration = wasRecording ? audio->duration : 0;
        TimerEvents events(controller.get());
        QTest::qWait(350);
        EXPECT_EQ(events.count > 0, row.wakes);
        if (row.state == Audio::Recording) {
            EXPECT_GT(audio->duration, duration);
        }
    }
}

// The input's volume may move while nobody meters it: metering again reads it instead of putting the record's
// old volume back on the device.
TEST_F(CaptureControllerTest, MeteringAgainReadsTheVolumeAndLevelTheInputHasNow)
{
    Audio* audio = page->add("mic.usb", 80);
    page->setMetering(audio, false);
    {
        std::lock_guard<std::mutex> lock(devices->mutex);
        devices->volumes["mic.usb"] = 0.3f;
    }
    setPeak("mic.usb", 0.5f);
    page->setMetering(audio, true);
    EXPECT_EQ(audio->volume, 30);
    EXPECT_FLOAT_EQ(volumeOf("mic.usb"), 0.3f);
    EXPECT_EQ(audio->peakValue, 0.5);
}

TEST_F(CaptureControllerTest, DeviceListLeavesOutGrabbersPutsHardwareFirstAndFollowsDeviceChanges)
{
    page->requestDevices();
    ASSERT_EQ(page->lists.size(), 1u);
    EXPECT_EQ(page->lists[0].ids, (std::deque<std::string> {"mic.usb", "mic.virtual"}));
    EXPECT_EQ(page->lists[0].names,
        (std::map<std::string, std::string> {{"mic.usb", "USB microphone"}, {"mic.virtual", "Virtual microphone"}}));

    {
        std::lock_guard<std::mutex> lock(devices->mutex);
        devices->inputs.push_back(AudioDeviceInfo(4, "mic.new", "New microphone", AudioDeviceInfo::FlagMicrophone));
    }
    manager->announce();
    // Unrequested, and on the GUI thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->lists.size() == 2; }, kWaitMs));
    EXPECT_EQ(page->lists[1].ids, (std::deque<std::string> {"mic.usb", "mic.new", "mic.virtual"}));
}

TEST_F(CaptureControllerTest, ARecordTakesTheEnginesTextsAndSetsTheInputVolume)
{
    Audio* audio = page->add("mic.usb", 80);
    EXPECT_TRUE(controller->audioIsOwned(audio));
    ASSERT_TRUE(audio->filePath && audio->errorString);
    EXPECT_FLOAT_EQ(volumeOf("mic.usb"), 0.8f);
    EXPECT_EQ(audio->state, Audio::Idle);

    // The tick reads volume and level back; the level is clamped into 0 to 1.
    for (auto [peak, shown] : {std::pair {1.3f, 1.0}, {-0.25f, 0.0}, {0.5f, 0.5}}) {
        setPeak("mic.usb", peak);
        EXPECT_TRUE(QTest::qWaitFor([&] { return audio->peakValue == shown; }, kWaitMs)) << peak;
    }
    {
        std::lock_guard<std::mutex> lock(devices->mutex);
        devices->volumes["mic.usb"] = 0.344f;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->volume == 34; }, kWaitMs));
}

TEST_F(CaptureControllerTest, FailuresToStartLeaveTheRecordFailedWithTheirText)
{
    struct Row
    {
        char const* name;
        std::string device;
        bool noReader;
        bool unwritable;
        QString text;
    } const rows[] = {
        {"unknown device", "mic.gone", false, false, "Can't find a device"},
        {"no reader", "mic.usb", true, false,
            "Error was encountered while saving captured audio. Details:\nAn unknown error has occured"},
        {"unwritable folder", "mic.usb", false, true,
            "Error was encountered while saving captured audio. Details:\nCan not create output file"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        devices->noReader = row.noReader;
        QFile blocker(folder);
        if (row.unwritable) {
            // A file where the folder should be: nothing can be made in it, whoever runs the test.
            QDir().rmpath(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        VoiceOverPage client;
        Audio* audio = client.add(row.device);
        client.setState(audio, Audio::Recording);
        EXPECT_EQ(audio->state, Audio::Failed);
        EXPECT_EQ(VoiceOverPage::text(audio->errorString), row.text);
        EXPECT_EQ(client.errored, 1);
        EXPECT_EQ(client.started, 0);
        EXPECT_TRUE(recordings().isEmpty());
        EXPECT_EQ(VoiceOverPage::text(audio->filePath), "");
        client.remove(audio);
        if (row.unwritable)
            blocker.remove();
    }

    // Preparing already tells of a missing device; a later change clears the text.
    Audio* audio = page->add("mic.gone");
    page->setState(audio, Audio::Preparing);
    EXPECT_EQ(audio->state, Audio::Failed);
    EXPECT_EQ(VoiceOverPage::text(audio->errorString), "Can't find a device");
    page->setVolume(audio, 50);
    EXPECT_EQ(VoiceOverPage::text(audio->errorString), "");
}

TEST_F(CaptureControllerTest, RecordingsGetTheNextNumbersAndTheQualitysFormat)
{
    QDir().mkpath(folder);
    for (char const* name : {"Rec-1-2020.01.01-10.00.00.wav", "Rec-7-2020.01.01-10.00.01.wav"}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Row
    {
        int quality, asked, rate, channels;
    } const rows[] = {{9, 5, 44100, 2}, {-1, 5, 44100, 2}, {2, 2, 22050, 1}};
    int number = 8;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.quality);
        Audio* audio = page->add("mic.usb", 100, row.quality);
        const QString path = record(audio);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QRegularExpression(QString("/Rec-%1-\\d{4}\\.\\d\\d\\.\\d\\d-\\d\\d\\.\\d\\d\\.\\d\\d\\.wav$").arg(number++))
                        .match(path)
                        .hasMatch())
            << path.toStdString();
        EXPECT_EQ(devices->qualities.back(), row.asked);
        const WaveFile wave = WaveFile::read(path);
        ASSERT_TRUE(wave.valid);
        EXPECT_EQ(wave.format, 1);
        EXPECT_EQ(wave.bits, 16);
        EXPECT_EQ(wave.sampleRate, row.rate);
        EXPECT_EQ(wave.channels, row.channels);
        EXPECT_GT(wave.samples.size(), 0u);
        page->remove(audio);
    }
}

TEST_F(CaptureControllerTest, AFileThatAppearsUnderTheChosenNameIsNeverOverwritten)
{
    // Two records stopping and starting within one second would be handed the same name.
    Audio* first = page->add("mic.usb");
    Audio* second = page->add("mic.usb");
    page->setState(first, Audio::Recording);
    page->setState(second, Audio::Recording);
    ASSERT_EQ(first->state, Audio::Recording);
    ASSERT_EQ(second->state, Audio::Recording);
    EXPECT_NE(VoiceOverPage::text(first->filePath), VoiceOverPage::text(second->filePath));
    QTest::qWait(200);
    page->setState(first, Audio::Idle);
    page->setState(second, Audio::Idle);
    EXPECT_EQ(recordings().size(), 2);
    EXPECT_TRUE(WaveFile::read(VoiceOverPage::text(first->filePath)).valid);
    EXPECT_TRUE(WaveFile::read(VoiceOverPage::text(second->filePath)).valid);
}

TEST_F(CaptureControllerTest, AProcessingFailureFailsTheRecordAtATickAndRemovesTheFile)
{
    devices->failAfterBlocks = 5;
    Audio* audio = page->add("mic.usb");
    page->setState(audio, Audio::Recording);
    ASSERT_EQ(audio->state, Audio::Recording);
    const QString path = VoiceOverPage::text(audio->filePath);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return audio->state == Audio::Failed; }, kWaitMs));
    EXPECT_TRUE(VoiceOverPage::text(audio->errorString)
                    .startsWith("Error was encountered while saving captured audio. Details:\n"));
    EXPECT_EQ(page->started, 1);
    EXPECT_EQ(page->stopped, 1);
    EXPECT_EQ(page->errored, 1);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(VoiceOverPage::text(audio->filePath), "");
}

TEST_F(CaptureControllerTest, AFailureNoticedWhenThePageStopsIsStillReported)
{
    devices->failAfterBlocks = 3;
    Audio* audio = page->add("mic.usb");
    page->setState(audio, Audio::Recording);
    const QString path = VoiceOverPage::text(audio->filePath);
    // Long enough for the run to fail; the page's edits meanwhile must not wipe the failure out.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    page->setVolume(audio, 70);
    page->setState(audio, Audio::Idle);
    EXPECT_EQ(audio->state, Audio::Failed);
    EXPECT_TRUE(VoiceOverPage::text(audio->errorString).startsWith("Error was encountered while saving captured audio"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(VoiceOverPage::text(audio->filePath), "");
}

TEST_F(CaptureControllerTest, WhileRecordingTheDurationGrowsAndVolumeChangesReachTheInput)
{
    Audio* audio = page->add("mic.usb", 100);
    page->setState(audio, Audio::Recording);
    ASSERT_EQ(audio->state, Audio::Recording);
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->duration >= 300; }, kWaitMs));
    page->setVolume(audio, 35);
    EXPECT_FLOAT_EQ(volumeOf("mic.usb"), 0.35f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->durations.size() >= 3; }, kWaitMs));
    EXPECT_EQ(audio->volume, 35);
    EXPECT_EQ(audio->state, Audio::Recording);
    EXPECT_TRUE(std::is_sorted(page->durations.begin(), page->durations.end()));

    // Back to preparing: prepares, then stops, and the file is complete.
    page->setState(audio, Audio::Preparing);
    EXPECT_EQ(audio->state, Audio::Preparing);
    EXPECT_EQ(page->stopped, 1);
    EXPECT_TRUE(WaveFile::read(VoiceOverPage::text(audio->filePath)).valid);

    // And again with the device gone meanwhile: failed, but stopped all the same.
    page->setState(audio, Audio::Recording);
    ASSERT_EQ(audio->state, Audio::Recording);
    {
        std::lock_guard<std::mutex> lock(devices->mutex);
        devices->inputs.clear();
    }
    page->setState(audio, Audio::Preparing);
    EXPECT_EQ(audio->state, Audio::Failed);
    EXPECT_EQ(VoiceOverPage::text(audio->errorString), "Can't find a device");
    EXPECT_EQ(page->stopped, 2);
    EXPECT_TRUE(WaveFile::read(VoiceOverPage::text(audio->filePath)).valid);
}

TEST_F(CaptureControllerTest, RemovingARecordingRecordStopsItsEngineFirst)
{
    Audio* audio = page->add("mic.usb");
    page->setState(audio, Audio::Recording);
    ASSERT_EQ(audio->state, Audio::Recording);
    const QString path = VoiceOverPage::text(audio->filePath);
    QTest::qWait(200);
    page->remove(audio);
    EXPECT_FALSE(controller->audioIsObserved(audio));
    EXPECT_EQ(page->stopped, 1);
    // The run ended properly: its file is whole, and nothing arrives for the deleted engine.
    const WaveFile wave = WaveFile::read(path);
    ASSERT_TRUE(wave.valid);
    EXPECT_GT(wave.energyAt(440), 100 * wave.energyAt(1000));
    QTest::qWait(300);
}
