// The voice-over page: its meter, volume, device list and form on a stand-in capture owner; its recording
// protocol on the capture and count-down controllers over a private sound server, with a real playback of a
// generated clip or a stand-in playback that holds still.
#include "CompositionTestSupport.h"
#include "DeviceTestSupport.h"
#include "MediaTestSupport.h"
#include "PlaybackRig.h"
#include "PlaybackTestSupport.h"

#include "Capture/Audio.h"
#include "Capture/AudioDeviceListNotification.h"
#include "Capture/AudioDeviceListRequest.h"
#include "Capture/AudioView.h"
#include "Capture/Controller.h"
#include "Capture/CountDown.h"
#include "Capture/CountDownController.h"
#include "Capture/Details/CountDownViewBase.h"
#include "Composition/Marker.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/Object.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"
#include "Workspace/VoiceOverWidget.h"

#include <QLedMatrix.h>
#include <Settings.h>

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/TempDir.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Capture::Audio;
using Klipwerk::Test::PulseDaemon;

namespace {

constexpr int kWaitMs = 20000;

// The page's widgets, by the names the shell and the style sheets use.
struct Form
{
    explicit Form(VoiceOverWidget& page)
        : devices(page.findChild<QComboBox*>("devicesComboBox"))
        , quality(page.findChild<QComboBox*>("audioQualityComboBox"))
        , volume(page.findChild<QSlider*>("volumeSlider"))
        , meter(page.findChild<QLedMatrix*>("peakValue"))
        , pages(page.findChild<QStackedWidget*>("stackedWidget"))
        , startButton(page.findChild<QAbstractButton*>("startButton"))
        , stopButton(page.findChild<QAbstractButton*>("stopButton"))
        , error(page.findChild<QLabel*>("errorLabel"))
        , countdownTimer(page.findChild<QTimer*>("countdownTimer"))
        , messageTimer(page.findChild<QTimer*>("messageTimer"))
    { }

    bool complete() const
    {
        return devices && quality && volume && meter && pages && startButton && stopButton && error && countdownTimer
            && messageTimer;
    }
    bool listsEnabled() const { return devices->isEnabled() && quality->isEnabled(); }
    bool listsDisabled() const { return !devices->isEnabled() && !quality->isEnabled(); }

    QComboBox* devices;
    QComboBox* quality;
    QSlider* volume;
    QLedMatrix* meter;
    QStackedWidget* pages;
    QAbstractButton* startButton;
    QAbstractButton* stopButton;
    QLabel* error;
    QTimer* countdownTimer;
    QTimer* messageTimer;
};

// Hears every voice-over record and count-down as the shell does: the states a record went through, the
// values the count-down showed (when, and in which state the playback then was) and whether it is shown.
class RecordWatcher : public Capture::AudioView, public Capture::Details::CountDownViewBase
{
public:
    struct Shown
    {
        int value;
        qint64 atMs;
        int playbackState;
    };

    RecordWatcher()
        : PubSub::Agent("RecordWatcher")
    {
        clock.start();
        Capture::AudioView::observerAdder().subscribeAll(Capture::AudioView::objectTypeName());
        Capture::Details::CountDownViewBase::observerAdder().subscribeAll(
            Capture::Details::CountDownViewBase::objectTypeName());
    }
    ~RecordWatcher() override
    {
        Capture::Details::CountDownViewBase::observerAdder().unsubscribeAll(
            Capture::Details::CountDownViewBase::objectTypeName());
        Capture::AudioView::observerAdder().unsubscribeAll(Capture::AudioView::objectTypeName());
    }

    Audio const* record() const
    {
        auto const& known = Capture::AudioView::knownObjects();
        return known.empty() ? nullptr : known.begin()->first;
    }
    int state() const { return record() ? record()->state : -1; }
    bool countDownShown() const { return !Capture::Details::CountDownViewBase::knownObjects().empty(); }
    std::vector<int> values() const
    {
        std::vector<int> result;
        for (Shown const& shown : countDown)
            result.push_back(shown.value);
        return result;
    }
    void clear()
    {
        states.clear();
        countDown.clear();
        if (record())
            states.push_back(record()->state);
    }

    Playback::Object const* playback = nullptr;
    std::vector<int> states; // each state a record changed to, repeats left out
    std::vector<Shown> countDown;
    QElapsedTimer clock;

protected:
    void audioChanged(Audio const* object, Audio const* before, Audio const* after) override
    {
        Capture::AudioView::audioChanged(object, before, after);
        // A removal ends with the empty record; it is no state the record went through.
        if (after != object)
            return;
        if (states.empty() || states.back() != after->state)
            states.push_back(after->state);
    }
    void countDownAdded(Capture::CountDown const* countDown) override { note(countDown->value); }
    void countDownChanged(Capture::CountDown const* countDown, Capture::CountDown const* before) override
    {
        if (countDown->value != before->value)
            note(countDown->value);
    }
    using Capture::Details::CountDownViewBase::countDownChanged;

private:
    void note(int value) { countDown.push_back({value, clock.elapsed(), playback ? int(playback->state) : -1}); }
};

// ---------------------------------------------------------------------------------------------
// A stand-in capture controller: owns the records the page adds and answers the device list, so that a
// test sets levels and volumes exactly.

class FakeCapture : public Capture::AudioView,
                    public PubSub::Subscriber<Capture::AudioDeviceListRequest>,
                    public PubSub::Publisher<Capture::AudioDeviceListNotification>
{
public:
    FakeCapture()
        : PubSub::Agent("FakeCapture")
    {
        ownerAdder().subscribeAll(objectTypeName());
        PubSub::Subscriber<Capture::AudioDeviceListRequest>::subscribeAll(objectTypeName());
    }
    ~FakeCapture() override { ownerAdder().unsubscribeAll(objectTypeName()); }

    void notify(Capture::AudioDeviceListRequest const&) override { announce(); }
    void announce() { publish(Capture::AudioDeviceListNotification(names, ids)); }
    void setDevices(std::vector<std::pair<std::string, std::string>> const& devices)
    {
        names.clear();
        ids.clear();
        for (auto const& [id, name] : devices) {
            names[id] = name;
            ids.push_back(id);
        }
    }

    Audio const* record() const
    {
        auto const& known = knownObjects();
        return known.empty() ? nullptr : known.begin()->first;
    }
    // As the controller's ticks do.
    void report(std::function<void(Audio&)> const& edit)
    {
        Audio const* audio = record();
        ASSERT_NE(audio, nullptr);
        Audio next(*audio);
        edit(next);
        doChange(audio, &next);
    }

    std::map<std::string, std::string> names {{"mic-a", "Microphone A"}, {"mic-b", "Microphone B"}};
    std::deque<std::string> ids {"mic-a", "mic-b"};
    std::vector<int> requestedVolumes;

protected:
    void changeRequested(Audio* stored, Audio* edited) override
    {
        if (edited->volume != stored->volume)
            requestedVolumes.push_back(edited->volume);
        Capture::AudioView::changeRequested(stored, edited);
    }
};

class VoiceOverPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = std::make_unique<VoiceOverWidget>();
        form = std::make_unique<Form>(*page);
        ASSERT_TRUE(form->complete());
    }
    void TearDown() override
    {
        form.reset();
        page.reset();
    }

    // The colour of the LED in a row of the meter's middle column, from a picture of the meter.
    static QRgb ledColour(QImage const& picture, int row)
    {
        // 5 x 5 LEDs on 20 x 20 pixels: one every 4 pixels, centred 2 pixels in.
        return picture.pixel(10, 2 + 4 * row);
    }

    RecordWatcher watcher;
    FakeCapture capture;
    std::unique_ptr<VoiceOverWidget> page;
    std::unique_ptr<Form> form;
};

TEST_F(VoiceOverPageTest, TheFormHasItsNamesListsAndShellProperties)
{
    EXPECT_EQ(page->objectName(), QStringLiteral("VoiceOverWidget"));
    EXPECT_NE(page->findChild<QWidget*>("startRecordingPage"), nullptr);
    EXPECT_EQ(form->pages->widget(1), page->findChild<QWidget*>("stopRecorgingPage"));
    EXPECT_EQ(form->startButton->property("condition").toString(), QStringLiteral("voiceover"));
    EXPECT_EQ(form->startButton->property("statisticsEvent").toString(), QStringLiteral("AUDIO_RECORD_STARTED"));
    EXPECT_EQ(form->startButton->text(), QStringLiteral("Start Recording"));
    EXPECT_EQ(form->stopButton->text(), QStringLiteral("Stop recording"));
    ASSERT_EQ(form->quality->count(), 8);
    EXPECT_EQ(form->quality->currentIndex(), 5);
    EXPECT_EQ(form->quality->itemText(5), QStringLiteral("44.1 kHz, stereo, 16 bit"));
    EXPECT_EQ(form->quality->itemText(0), QStringLiteral("11.025 kHz, mono, 16 bit"));
    EXPECT_EQ(form->quality->itemText(7), QStringLiteral("48 kHz, stereo, 16 bit"));
    EXPECT_EQ(form->meter->rowCount(), 5);
    EXPECT_EQ(form->meter->columnCount(), 5);
    EXPECT_EQ(form->meter->minimumSize(), QSize(20, 20));
    EXPECT_EQ(form->meter->maximumSize(), QSize(20, 20));
    EXPECT_EQ(form->volume->maximum(), 100);
    EXPECT_EQ(form->volume->value(), 100);
    EXPECT_TRUE(form->error->isHidden());
    EXPECT_FALSE(page->property("peakIdleColor").value<QColor>().isValid());
    EXPECT_FALSE(page->property("peakActiveColor").value<QColor>().isValid());

    // The list came with the constructor; init adds the record with the current device.
    ASSERT_EQ(form->devices->count(), 2);
    EXPECT_EQ(form->devices->itemText(0), QStringLiteral("Microphone A"));
    EXPECT_EQ(form->devices->itemData(1, Qt::UserRole).toString(), QStringLiteral("mic-b"));
    EXPECT_EQ(capture.record(), nullptr);
    page->init();
    ASSERT_NE(capture.record(), nullptr);
    EXPECT_EQ(capture.record()->deviceId, "mic-a");
    EXPECT_EQ(capture.record()->state, Audio::Idle);
}

TEST_F(VoiceOverPageTest, TheMeterLightsRowsFromTheBottomByThePeak)
{
    page->setStyleSheet("VoiceOverWidget { qproperty-peakIdleColor: #0000ff; qproperty-peakActiveColor: #ff0000; }");
    page->ensurePolished();
    ASSERT_EQ(page->peakIdleColor(), QColor(Qt::blue));
    page->init();

    struct Case
    {
        double peak;
        int activeRows;
    };
    // Rounded to the nearest row: 0.09 of five rows is none, 0.1 one.
    for (Case const c : {Case {0.0, 0}, Case {0.09, 0}, Case {0.1, 1}, Case {0.5, 3}, Case {0.95, 5}, Case {1.0, 5}}) {
        SCOPED_TRACE(c.peak);
        capture.report([&](Audio& audio) { audio.peakValue = c.peak; });
        QImage const picture = form->meter->grab().toImage();
        ASSERT_EQ(picture.size(), QSize(20, 20));
        for (int row = 0; row < 5; ++row) {
            const bool active = row >= 5 - c.activeRows;
            EXPECT_EQ(QColor(ledColour(picture, row)), active ? QColor(Qt::red) : QColor(Qt::blue)) << "row " << row;
            EXPECT_EQ(form->meter->colorAt(row, 0), active ? 0xFFFF0000u : 0xFF0000FFu);
        }
    }
}

TEST_F(VoiceOverPageTest, TheVolumeSliderFollowsTheRecordAndMovingItSetsTheVolume)
{
    page->init();
    // Read back from the device, as a change made outside the program.
    capture.report([](Audio& audio) { audio.volume = 40; });
    EXPECT_EQ(form->volume->value(), 40);
    EXPECT_EQ(form->volume->toolTip(), QStringLiteral("40%"));
    EXPECT_TRUE(capture.requestedVolumes.empty());

    form->volume->setValue(70);
    EXPECT_EQ(capture.requestedVolumes, std::vector<int> {70});
    EXPECT_EQ(capture.record()->volume, 70);
    EXPECT_EQ(form->volume->toolTip(), QStringLiteral("70%"));
}

TEST_F(VoiceOverPageTest, ANewDeviceListKeepsTheChoiceOrFallsBackToTheFirstWithAMessage)
{
    page->init();
    form->devices->setCurrentIndex(1);
    ASSERT_EQ(capture.record()->deviceId, "mic-b");

    struct Case
    {
        char const* what;
        std::vector<std::pair<std::string, std::string>> devices;
        std::string expectedId;
        QString message; // empty: none shown
        bool sliderEnabled;
    };
    Case const cases[] = {
        {"reordered", {{"mic-c", "Headset"}, {"mic-b", "Microphone B"}}, "mic-b", {}, true},
        {"removed", {{"mic-c", "Headset"}, {"mic-a", "Microphone A"}}, "mic-c",
            QStringLiteral("Device Microphone B has been disconnected"), true},
        {"all gone", {}, "", QStringLiteral("Device Headset has been disconnected"), false},
        // Nothing was chosen, so nothing was lost.
        {"back again", {{"mic-a", "Microphone A"}}, "mic-a", {}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        form->error->hide();
        capture.setDevices(c.devices);
        capture.announce();
        ASSERT_EQ(form->devices->count(), int(c.devices.size()));
        EXPECT_EQ(capture.record()->deviceId, c.expectedId);
        EXPECT_EQ(form->devices->currentData().toString().toStdString(), c.expectedId);
        EXPECT_EQ(form->volume->isEnabled(), c.sliderEnabled);
        EXPECT_EQ(!form->error->isHidden(), !c.message.isEmpty());
        if (c.message.isEmpty())
            continue;
        EXPECT_EQ(form->error->text(), c.message);
        EXPECT_TRUE(form->messageTimer->isActive());
        EXPECT_TRUE(form->messageTimer->isSingleShot());
        EXPECT_EQ(form->messageTimer->interval(), 10000);
    }

    // The message goes when its timer fires.
    capture.setDevices({});
    capture.announce();
    ASSERT_FALSE(form->error->isHidden());
    QMetaObject::invokeMethod(form->messageTimer, "timeout");
    EXPECT_TRUE(form->error->isHidden());
}

TEST_F(VoiceOverPageTest, ALanguageChangeKeepsTheSampleFormatTheMessageAndTheVolumeTip)
{
    page->init();
    form->quality->setCurrentIndex(6);
    form->volume->setValue(35);
    capture.setDevices({});
    capture.announce();
    QString const message = form->error->text();
    ASSERT_FALSE(message.isEmpty());

    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page.get(), &change);
    EXPECT_EQ(form->quality->currentIndex(), 6);
    EXPECT_EQ(form->quality->itemText(6), QStringLiteral("48 kHz, mono, 16 bit"));
    EXPECT_EQ(form->error->text(), message);
    EXPECT_EQ(form->volume->toolTip(), QStringLiteral("35%"));
}

// The controller reads the input only for a record that meters: the page meters while it shows, so an editor
// with the page behind another one does not wake to read levels nobody sees.
TEST_F(VoiceOverPageTest, TheRecordMetersWhileThePageShows)
{
    struct Step
    {
        char const* what;
        std::function<void()> act;
        bool metering;
    };
    Step const steps[] = {
        {"added hidden", [&] { page->init(); }, false},
        {"shown", [&] { page->show(); }, true},
        {"hidden", [&] { page->hide(); }, false},
        {"shown again", [&] { page->show(); }, true},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_NE(capture.record(), nullptr);
        EXPECT_EQ(capture.record()->metering, step.metering);
    }
}

TEST_F(VoiceOverPageTest, DestroyingThePageRemovesItsRecordAndItsCountDown)
{
    page->init();
    form->startButton->click();
    ASSERT_EQ(capture.record()->state, Audio::Preparing);
    ASSERT_TRUE(watcher.countDownShown());
    form.reset();
    page.reset();
    EXPECT_EQ(capture.record(), nullptr);
    EXPECT_EQ(watcher.record(), nullptr);
    EXPECT_FALSE(watcher.countDownShown());
}

// ---------------------------------------------------------------------------------------------
// The page on the capture and count-down controllers over a private sound server.

class SoundServerFixture : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        store = Vorlix::App::SettingsManager::AtPath(filePath("settings.ini"));
        Vorlix::App::Application::SetSettingsManager(store);
        Settings::setAudioRecordPath(filePath("Recorded Audio"));
        KW_START_PULSE(daemon);
        capture = std::make_unique<Capture::Controller>();
        countDowns = std::make_unique<Capture::CountDownController>();
        watcher = std::make_unique<RecordWatcher>();
    }
    void TearDown() override
    {
        form.reset();
        page.reset();
        watcher.reset();
        countDowns.reset();
        // The controller lets go of the sound server as it goes.
        capture.reset();
        daemon.stop();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    void makePage(Playback::Object const* playback, Timeline::Object const* timeline = nullptr)
    {
        page = std::make_unique<VoiceOverWidget>();
        form = std::make_unique<Form>(*page);
        ASSERT_TRUE(form->complete());
        page->init();
        page->setPlayback(playback);
        page->setTimeline(timeline);
        watcher->playback = playback;
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_EQ(watcher->state(), Audio::Idle);
        ASSERT_EQ(watcher->record()->deviceId, "kw_tone");
    }

    // Idle as the user sees it: the start button, the lists to choose from, no count-down, no recording.
    void expectIdle()
    {
        EXPECT_EQ(form->pages->currentIndex(), 0);
        EXPECT_TRUE(form->listsEnabled());
        EXPECT_FALSE(form->countdownTimer->isActive());
        EXPECT_FALSE(watcher->countDownShown());
        EXPECT_EQ(watcher->state(), Audio::Idle);
    }

    bool waitForState(int state)
    {
        return QTest::qWaitFor([&] { return watcher->state() == state; }, kWaitMs);
    }

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    PulseDaemon daemon;
    std::unique_ptr<Capture::Controller> capture;
    std::unique_ptr<Capture::CountDownController> countDowns;
    std::unique_ptr<RecordWatcher> watcher;
    std::unique_ptr<VoiceOverWidget> page;
    std::unique_ptr<Form> form;
};

// The players read their renderers on their own threads until they are gone: a base listed before the
// controllers keeps the renderers until after them.
struct RendererKeeper
{
    std::vector<Vorlix::RefPtr<Vorlix::Player::IVideoRenderer>> renderers;
};

// The page over a real playback of a generated clip with picture and sound.
class VoiceOverRecordingTest : public SoundServerFixture, protected RendererKeeper, protected PlaybackTest::Controllers
{
protected:
    static constexpr long long kLengthMs = 8000;

    void SetUp() override
    {
        SoundServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        composition = composeClip();
        ASSERT_NE(composition, nullptr);
        record = show(composition);
        ASSERT_TRUE(CompositionTest::waitFor([&] { return !record->isWaiting; }));
    }
    void TearDown() override
    {
        // The page lets go of the playback before the playback goes.
        form.reset();
        page.reset();
        SoundServerFixture::TearDown();
    }

    Composition::Object* composeClip()
    {
        QString const path = Klipwerk::Test::TestMedia::generate("voiceover-page-8s.mp4",
            {"-f", "lavfi", "-i", "testsrc=size=160x90:rate=25:duration=8", "-f", "lavfi", "-i",
                "sine=frequency=440:duration=8", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        if (!file->isOpened || file->videoTracks.empty() || file->audioTracks.empty())
            return nullptr;
        Composition::Object* made = timeline.compose(&output);
        timeline.setLength(made, kLengthMs);
        auto* video = new Media::Source<Media::Video>;
        video->source = file->videoTracks.front();
        video->to = kLengthMs;
        video->sourceDuration = file->length;
        videoSources.emplace_back(video);
        timeline.link(timeline.range(made, 0, kLengthMs, 16), video);
        auto* audio = new Media::Source<Media::Audio>;
        audio->source = file->audioTracks.front();
        audio->to = kLengthMs;
        audio->sourceDuration = file->length;
        audioSources.emplace_back(audio);
        timeline.link(timeline.range(made, 0, kLengthMs, 64), audio);
        return made;
    }

    Playback::Object const* show(Composition::Object const* shown)
    {
        Playback::Object const* added = panel.add(shown->video, shown->audio, shown->marker);
        auto* renderer = new PlaybackTest::CountingRenderer;
        renderers.emplace_back(renderer);
        auto* video = new Device::Output<Media::Video>;
        video->playback = added;
        videoOutputs.add(video);
        ownedVideoOutputs.emplace_back(video);
        links.link(video, renderer);
        auto* audio = new Device::Output<Media::Audio>;
        audio->playback = added;
        audioOutputs.add(audio);
        ownedAudioOutputs.emplace_back(audio);
        return added;
    }

    bool playing() const { return record->state == Playback::Object::Playing; }

    // From idle to recording through the start button and the whole count-down.
    void recordFromStart()
    {
        form->startButton->click();
        ASSERT_EQ(watcher->state(), Audio::Preparing);
        ASSERT_TRUE(waitForState(Audio::Recording)) << "count-down values seen: " << watcher->countDown.size();
        ASSERT_TRUE(playing());
    }

    Media::Video output = CompositionTest::outputVideo(160, 90);
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Media::Source<Media::Audio>>> audioSources;
    std::vector<std::unique_ptr<Device::Output<Media::Video>>> ownedVideoOutputs;
    std::vector<std::unique_ptr<Device::Output<Media::Audio>>> ownedAudioOutputs;
    CompositionTest::ClipTimeline timeline;
    PlaybackTest::RendererLinks links;
    PlaybackTest::Panel panel;
    DeviceTest::OutputOwner<Media::Video> videoOutputs;
    DeviceTest::OutputOwner<Media::Audio> audioOutputs;
    Composition::Object* composition = nullptr;
    Playback::Object const* record = nullptr;
};

TEST_F(VoiceOverRecordingTest, StartWhilePlayingStopsThePlaybackCountsDownThenPlaysAndRecords)
{
    makePage(record);
    QSignalSpy requested(page.get(), &VoiceOverWidget::audioCaptureRequested);
    form->quality->setCurrentIndex(2);
    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(CompositionTest::waitFor([&] { return composition->marker->position > 200; }));
    watcher->clear();

    form->startButton->click();
    EXPECT_FALSE(playing());
    EXPECT_EQ(form->pages->currentIndex(), 1);
    EXPECT_TRUE(form->listsDisabled());
    EXPECT_TRUE(form->countdownTimer->isActive());
    EXPECT_EQ(form->countdownTimer->interval(), 1000);
    EXPECT_EQ(watcher->state(), Audio::Preparing);
    ASSERT_EQ(watcher->values(), std::vector<int> {3});
    EXPECT_EQ(watcher->countDown[0].playbackState, int(Playback::Object::Stopped));

    ASSERT_TRUE(waitForState(Audio::Recording));
    EXPECT_EQ(watcher->states, (std::vector<int> {Audio::Idle, Audio::Preparing, Audio::Recording}));
    EXPECT_EQ(watcher->values(), (std::vector<int> {3, 2, 1}));
    // A tick a second; timers may come late under load, never much early.
    for (std::size_t i = 1; i < watcher->countDown.size(); ++i)
        EXPECT_GE(watcher->countDown[i].atMs - watcher->countDown[i - 1].atMs, 900) << "tick " << i;
    for (auto const& shown : watcher->countDown)
        EXPECT_EQ(shown.playbackState, int(Playback::Object::Stopped)) << "value " << shown.value;
    EXPECT_EQ(requested.count(), 1);
    EXPECT_TRUE(playing());
    EXPECT_EQ(watcher->record()->quality, 2);
    EXPECT_FALSE(watcher->countDownShown());
    EXPECT_TRUE(form->error->isHidden());
    EXPECT_EQ(form->pages->currentIndex(), 1);
    EXPECT_TRUE(form->listsDisabled());

    // It records while the playback goes on, until the stop button.
    const long long started = composition->marker->position;
    ASSERT_TRUE(CompositionTest::waitFor([&] { return composition->marker->position > started + 300; }));
    EXPECT_EQ(watcher->state(), Audio::Recording);
    form->stopButton->click();
    expectIdle();
    EXPECT_FALSE(playing());
    ASSERT_NE(watcher->record()->filePath, nullptr);
    EXPECT_TRUE(QFileInfo(QString(*watcher->record()->filePath)).size() > 0);
}

TEST_F(VoiceOverRecordingTest, AMarkerPastTheMainTrackIsPulledBackToItsEnd)
{
    Timeline::Object project;
    Timeline::Clip first;
    Timeline::Clip second;
    Timeline::ClipTiming timing;
    timing.track = TrackTypes::MainVideo;
    timing.duration = 1500;
    project.clips[&first] = timing;
    timing.timestamp = 1500;
    timing.duration = 2500;
    project.clips[&second] = timing;
    // Other tracks do not count.
    Timeline::Clip title;
    timing.track = TrackTypes::Titles;
    timing.timestamp = 0;
    timing.duration = 7000;
    project.clips[&title] = timing;
    makePage(record, &project);

    struct Case
    {
        long long marker, expected;
    };
    for (Case const c : {Case {6000, 4000}, Case {4001, 4000}, Case {4000, 4000}, Case {2500, 2500}}) {
        SCOPED_TRACE(c.marker);
        panel.moveMarker(composition->marker, c.marker);
        ASSERT_TRUE(CompositionTest::waitFor([&] { return composition->marker->position == c.marker; }));
        form->startButton->click();
        EXPECT_EQ(composition->marker->position, c.expected);
        form->stopButton->click();
        expectIdle();
    }
}

class VoiceOverCancelTest;

// How a count-down or a recording is ended.
struct CancelCase
{
    char const* name;
    // `recording` says which of the two is in progress.
    void (*act)(VoiceOverCancelTest& test, bool recording);
};

void PrintTo(CancelCase const& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceOverCancelTest : public VoiceOverRecordingTest, public ::testing::WithParamInterface<CancelCase>
{
public:
    void pressStop() { form->stopButton->click(); }
    void hidePage()
    {
        page->hide();
        page->show();
    }
    // During the count-down the user starts the playback; during the recording the user stops it.
    void userPlayback(bool recording)
    {
        panel.setState(record, recording ? Playback::Object::Stopped : Playback::Object::Playing);
    }
    // A new input turns up and goes again: the controller sends new lists.
    void newDeviceList()
    {
        const int module = daemon.loadModule("module-sine-source", "source_name=kw_extra frequency=1000");
        ASSERT_GE(module, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->devices->findData("kw_extra") >= 0; }, kWaitMs));
        ASSERT_TRUE(daemon.unloadModule(module));
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->devices->findData("kw_extra") < 0; }, kWaitMs));
    }
};

TEST_P(VoiceOverCancelTest, EndsTheCountDownAndTheRecordingAndReturnsToIdle)
{
    makePage(record);
    form->startButton->click();
    ASSERT_EQ(watcher->state(), Audio::Preparing);
    ASSERT_TRUE(watcher->countDownShown());
    GetParam().act(*this, false);
    expectIdle();
    // What the user played stays played; the count-down started nothing.
    if (!watcher->record() || HasFailure())
        return;
    panel.setState(record, Playback::Object::Stopped);
    ASSERT_TRUE(CompositionTest::waitFor([&] { return !playing(); }));

    recordFromStart();
    GetParam().act(*this, true);
    ASSERT_TRUE(waitForState(Audio::Idle));
    expectIdle();
    EXPECT_FALSE(playing());
    EXPECT_NE(watcher->record()->filePath, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, VoiceOverCancelTest,
    ::testing::Values(CancelCase {"StopButton", [](VoiceOverCancelTest& t, bool) { t.pressStop(); }},
        CancelCase {"HiddenPage", [](VoiceOverCancelTest& t, bool) { t.hidePage(); }},
        CancelCase {"UsersPlayback", [](VoiceOverCancelTest& t, bool recording) { t.userPlayback(recording); }},
        CancelCase {"NewDeviceList", [](VoiceOverCancelTest& t, bool) { t.newDeviceList(); }}),
    [](::testing::TestParamInfo<CancelCase> const& info) { return std::string(info.param.name); });

TEST_F(VoiceOverRecordingTest, ARemovedDeviceSelectsTheFirstAndShowsThatItWasDisconnected)
{
    makePage(record);
    const int module = daemon.loadModule("module-sine-source", "source_name=kw_extra frequency=1000");
    ASSERT_GE(module, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->devices->findData("kw_extra") >= 0; }, kWaitMs));
    form->devices->setCurrentIndex(form->devices->findData("kw_extra"));
    ASSERT_EQ(watcher->record()->deviceId, "kw_extra");
    const QString name = form->devices->currentText();
    form->startButton->click();
    ASSERT_EQ(watcher->state(), Audio::Preparing);

    ASSERT_TRUE(daemon.unloadModule(module));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->devices->findData("kw_extra") < 0; }, kWaitMs));
    expectIdle();
    EXPECT_EQ(form->devices->currentIndex(), 0);
    EXPECT_EQ(watcher->record()->deviceId, "kw_tone");
    EXPECT_FALSE(form->error->isHidden());
    EXPECT_EQ(form->error->text(), QStringLiteral("Device %1 has been disconnected").arg(name));
    EXPECT_EQ(form->messageTimer->interval(), 10000);
    EXPECT_TRUE(form->messageTimer->isActive());
    EXPECT_TRUE(form->volume->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// The page over a playback that starts when asked but reports no position until the test moves it, so that
// the wait between the count-down and the recording lasts.

class StillPlayback : public Playback::Details::ObjectViewBase
{
public:
    StillPlayback()
        : PubSub::Agent("StillPlayback")
    {
        record.position = &markers[0];
    }
    ~StillPlayback() override
    {
        if (knows(&record))
            doRemove(&record);
    }
    void add(bool withStreams)
    {
        if (withStreams) {
            record.video = &video;
            record.audio = &audio;
        }
        doAdd(&record, true);
    }
    void setState(Playback::Object::State state)
    {
        auto chain = change(&record);
        chain->state = state;
    }
    // The play head moves on: a new position.
    void step()
    {
        auto chain = change(&record);
        chain->position = record.position == &markers[0] ? &markers[1] : &markers[0];
    }

    Playback::Object record;
    Media::Video video;
    Media::Audio audio;
    Composition::Marker markers[2];
};

class VoiceOverWaitTest : public SoundServerFixture
{
protected:
    void TearDown() override
    {
        form.reset();
        page.reset();
        SoundServerFixture::TearDown();
    }

    void countDownToTheEnd()
    {
        form->startButton->click();
        ASSERT_EQ(watcher->state(), Audio::Preparing);
        for (int tick = 0; tick < 3; ++tick)
            page->onCountdownTimeout();
        EXPECT_EQ(watcher->values(), (std::vector<int> {3, 2, 1}));
        EXPECT_FALSE(form->countdownTimer->isActive());
    }

    StillPlayback playback;
};

TEST_F(VoiceOverWaitTest, ThePositionAfterTheCountDownStartsTheRecording)
{
    playback.add(true);
    makePage(&playback.record);
    countDownToTheEnd();
    EXPECT_EQ(playback.record.state, Playback::Object::Playing);
    EXPECT_EQ(watcher->state(), Audio::Preparing);
    EXPECT_TRUE(watcher->countDownShown());
    EXPECT_EQ(form->pages->currentIndex(), 1);

    playback.step();
    EXPECT_EQ(watcher->state(), Audio::Recording);
    EXPECT_FALSE(watcher->countDownShown());
    // One recording: further positions change nothing.
    playback.step();
    EXPECT_EQ(watcher->states, (std::vector<int> {Audio::Idle, Audio::Preparing, Audio::Recording}));
    form->stopButton->click();
    expectIdle();
    EXPECT_EQ(playback.record.state, Playback::Object::Stopped);
}

TEST_F(VoiceOverWaitTest, ThePageGoesIdleWhenTheCountDownEndsOnAPlaybackWithoutStreams)
{
    playback.add(false);
    makePage(&playback.record);
    QSignalSpy requested(page.get(), &VoiceOverWidget::audioCaptureRequested);
    countDownToTheEnd();
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(playback.record.state, Playback::Object::Stopped);
    expectIdle();
    // The wait is over: a later position records nothing.
    playback.step();
    EXPECT_EQ(watcher->state(), Audio::Idle);
}

TEST_F(VoiceOverWaitTest, EndingTheWaitForThePlaybackReturnsToIdle)
{
    playback.add(true);
    makePage(&playback.record);
    struct Case
    {
        char const* what;
        std::function<void()> act;
    };
    Case const cases[] = {
        {"stop button", [&] { form->stopButton->click(); }},
        {"hidden page",
            [&] {
                page->hide();
                page->show();
            }},
        {"user's stop", [&] { playback.setState(Playback::Object::Stopped); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        countDownToTheEnd();
        ASSERT_EQ(playback.record.state, Playback::Object::Playing);
        c.act();
        expectIdle();
        playback.step();
        EXPECT_EQ(watcher->state(), Audio::Idle);
        playback.setState(Playback::Object::Stopped);
        watcher->clear();
    }
}

TEST_F(VoiceOverWaitTest, AFailedPreparationReturnsToIdleAndShowsTheError)
{
    playback.add(true);
    makePage(&playback.record);
    // No device at all.
    page->deviceChanged(-1);
    ASSERT_EQ(watcher->record()->deviceId, "");
    form->startButton->click();
    EXPECT_EQ(watcher->state(), Audio::Failed);
    EXPECT_EQ(form->pages->currentIndex(), 0);
    EXPECT_TRUE(form->listsEnabled());
    EXPECT_FALSE(form->countdownTimer->isActive());
    EXPECT_FALSE(watcher->countDownShown());
    EXPECT_FALSE(form->error->isHidden());
    EXPECT_EQ(form->error->text(), QStringLiteral("Can't find a device"));
    EXPECT_EQ(form->messageTimer->interval(), 10000);
    EXPECT_TRUE(form->messageTimer->isActive());
}

TEST_F(VoiceOverWaitTest, ARecordingThatCannotStartStaysFailedPausesThePlaybackAndShowsWhy)
{
    // The record folder would lie below a file: no recording file can be made.
    QFile blocker(filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Settings::setAudioRecordPath(filePath("blocker/Recorded Audio"));
    playback.add(true);
    makePage(&playback.record);
    countDownToTheEnd();
    ASSERT_EQ(playback.record.state, Playback::Object::Playing);

    playback.step();
    EXPECT_EQ(watcher->states, (std::vector<int> {Audio::Idle, Audio::Preparing, Audio::Failed}));
    EXPECT_EQ(watcher->state(), Audio::Failed);
    EXPECT_EQ(playback.record.state, Playback::Object::Stopped);
    EXPECT_EQ(form->pages->currentIndex(), 0);
    EXPECT_TRUE(form->listsEnabled());
    EXPECT_FALSE(watcher->countDownShown());
    EXPECT_FALSE(form->error->isHidden());
    EXPECT_TRUE(form->error->text().startsWith("Error was encountered while saving captured audio."))
        << form->error->text().toStdString();
    EXPECT_TRUE(form->messageTimer->isActive());
}

} // namespace
