#include "Module/Capturing/AudioDeviceObserver.h"

#include "AudioControl/AudioController.h"

#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libVorlixAudIO/AudioDeviceManager.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/Wait.h>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace Vorlix::TW::Module::Capturing;
using Klipwerk::Test::PulseDaemon;
using Vorlix::AudIO::AudioDeviceManager;
using Vorlix::Tarnwell::AudioController;
using Vorlix::Tarnwell::AudioDeviceInfoEx;
using Vorlix::Tarnwell::CaptureAudioSettings;

namespace {

constexpr int kWaitMs = 10000;

// The panel's audio controls, remembered as a panel would show them.
class FakePanel : public QWidget, public IAudioControlsPanel
{
    Q_OBJECT

public:
    QWidget* PanelWidget() override { return this; }
    void EnableSystemAudio(bool enable) override { systemOn = enable; }
    void EnableMicAudio(bool enable, bool) override
    {
        micOn = enable;
        ++micCalls;
    }
    void SetMicrophones(const QVector<AudioDeviceInfoEx>& devices) override
    {
        listed.clear();
        for (const auto& device : devices)
            listed.push_back(device.uid);
    }
    void AddMicrophone(const AudioDeviceInfoEx& device) override
    {
        if (std::find(listed.begin(), listed.end(), device.uid) == listed.end())
            listed.push_back(device.uid);
    }
    void RemoveMicrophone(const std::string& uid) override
    {
        listed.erase(std::remove(listed.begin(), listed.end(), uid), listed.end());
    }
    void SelectMicrophone(const std::string& uid) override { selected = uid; }
    AudioDeviceInfoEx GetSelectedMicrophone() const override
    {
        AudioDeviceInfoEx device;
        device.uid = selected;
        return device;
    }

    bool has(const std::string& uid) const { return std::find(listed.begin(), listed.end(), uid) != listed.end(); }

    bool systemOn = false;
    bool micOn = false;
    int micCalls = 0;
    std::vector<std::string> listed;
    std::string selected;

signals:
    void SystemAudioEnabled(bool on);
    void MicAudioEnabled(bool on);
    void MicSelected(const Vorlix::Tarnwell::AudioDeviceInfoEx& device);
};

struct FakeErrors : ISoundErrorReporter
{
    void ShowErrorOnSystemButton(QWidget* parent, bool format) override { note("system", parent, format); }
    void ShowErrorOnMicButton(QWidget* parent, bool format) override { note("mic", parent, format); }
    void ShowErrorOnActiveEchofold(QWidget* parent, bool format) override { note("active", parent, format); }
    void note(const std::string& what, QWidget* parent, bool format)
    {
        shown.push_back(what + (format ? " format" : ""));
        parents.push_back(parent);
    }
    std::vector<std::string> shown;
    std::vector<QWidget*> parents;
};

class AudioDeviceObserverPulseTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        observer.reset();
        controller.reset();
        AudioDeviceManager::Uninitialize();
    }

    void start(bool toneInput = true)
    {
        PulseDaemon::Options options;
        options.toneInput = toneInput;
        KW_START_PULSE_WITH(daemon, options);
        controller = std::make_shared<AudioController>();
        observer = std::make_unique<AudioDeviceObserver>(controller, errors, settings);
    }

    int addMicrophone(const QString& name)
    {
        const int module = daemon.loadModule("module-null-source", "source_name=" + name);
        EXPECT_GE(module, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return present(name.toStdString()); }, kWaitMs));
        return module;
    }

    bool present(const std::string& uid) const
    {
        const auto devices = controller->GetAllAudioDevices();
        return std::any_of(devices.begin(), devices.end(), [&](const auto& device) { return device.uid == uid; });
    }

    PulseDaemon daemon;
    std::shared_ptr<AudioController> controller;
    std::shared_ptr<FakeErrors> errors = std::make_shared<FakeErrors>();
    std::shared_ptr<CaptureAudioSettings> settings = std::make_shared<CaptureAudioSettings>();
    std::unique_ptr<AudioDeviceObserver> observer;
    FakePanel panel;
};

TEST_F(AudioDeviceObserverPulseTest, NullCollaboratorsAreRefused)
{
    start();
    const struct
    {
        std::shared_ptr<AudioController> controller;
        std::shared_ptr<ISoundErrorReporter> errors;
        std::shared_ptr<CaptureAudioSettings> settings;
    } rows[] = {{nullptr, errors, settings}, {controller, nullptr, settings}, {controller, errors, nullptr}};
    for (const auto& row : rows) {
        try {
            AudioDeviceObserver refused(row.controller, row.errors, row.settings);
            ADD_FAILURE() << "accepted a null collaborator";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "NotNull can not initialized by null");
        }
    }
}

TEST_F(AudioDeviceObserverPulseTest, StoredMicrophoneIsKeptOnlyWhenPresent)
{
    start();
    addMicrophone("kw_mic_b");
    const std::string first = controller->GetAllAudioDevices().front().uid;
    const struct
    {
        QStringList stored;
        std::string expected;
    } rows[] = {
        {{}, first},
        {{"kw_gone"}, first},
        {{"kw_gone", "kw_mic_b"}, first},
        {{"kw_mic_b"}, "kw_mic_b"},
        {{"kw_mic_b", "kw_tone"}, "kw_mic_b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.join(",").toStdString());
        settings->SetAudioDeviceEnabled(true);
        settings->SetAudioDeviceUids(row.stored);
        observer->SetVideoPanel(&panel);
        EXPECT_EQ(settings->GetAudioDeviceUids(), QStringList {QString::fromStdString(row.expected)});
        EXPECT_EQ(panel.selected, row.expected);
        EXPECT_TRUE(panel.has("kw_tone"));
        EXPECT_TRUE(panel.has("kw_mic_b"));
        EXPECT_TRUE(panel.micOn);
    }
    // The user's choice is stored as the single microphone, without an echo into the panel.
    emit panel.MicSelected(controller->FindDeviceByUid("kw_tone"));
    EXPECT_EQ(settings->GetAudioDeviceUids(), QStringList {"kw_tone"});
    EXPECT_TRUE(errors->shown.empty());
}

TEST_F(AudioDeviceObserverPulseTest, UnpluggedMicrophoneIsFollowed)
{
    start();
    const int second = addMicrophone("kw_mic_b");
    const int third = addMicrophone("kw_mic_c");
    settings->SetAudioDeviceUids({"kw_mic_b"});
    observer->SetVideoPanel(&panel);
    ASSERT_EQ(panel.selected, "kw_mic_b");

    // Not the selected one: only gone from the list.
    ASSERT_TRUE(daemon.unloadModule(third));
    KW_TRY_VERIFY(!panel.has("kw_mic_c"));
    EXPECT_EQ(panel.selected, "kw_mic_b");

    // The selected one: the first remaining takes its place, and it comes back when plugged in again.
    ASSERT_TRUE(daemon.unloadModule(second));
    KW_TRY_VERIFY(!panel.has("kw_mic_b"));
    EXPECT_EQ(panel.selected, controller->GetAllAudioDevices().front().uid);
    EXPECT_NE(panel.selected, "kw_mic_b");
    addMicrophone("kw_mic_b");
    KW_TRY_VERIFY(panel.has("kw_mic_b"));
    EXPECT_EQ(panel.selected, "kw_mic_b");
    EXPECT_EQ(std::count(panel.listed.begin(), panel.listed.end(), "kw_mic_b"), 1);

    // A newcomer is listed but not selected.
    addMicrophone("kw_mic_d");
    KW_TRY_VERIFY(panel.has("kw_mic_d"));
    EXPECT_EQ(panel.selected, "kw_mic_b");
    EXPECT_TRUE(errors->shown.empty());
}

TEST_F(AudioDeviceObserverPulseTest, NoMicrophoneSwitchesTheButtonOff)
{
    start(false);
    ASSERT_TRUE(controller->GetAllAudioDevices().isEmpty());
    settings->SetAudioDeviceEnabled(true);
    observer->SetVideoPanel(&panel);
    EXPECT_FALSE(settings->IsAudioDeviceEnabled());
    EXPECT_FALSE(panel.micOn);
    EXPECT_TRUE(panel.listed.empty());

    panel.micOn = true;
    emit panel.MicAudioEnabled(true);
    EXPECT_FALSE(panel.micOn);
    EXPECT_FALSE(settings->IsAudioDeviceEnabled());
    EXPECT_EQ(errors->shown, std::vector<std::string> {"mic"});
    EXPECT_EQ(errors->parents, std::vector<QWidget*> {&panel});
    EXPECT_EQ(observer->EnableMicAudio(true, false), AudioDeviceObserver::NoMicrophone);
    EXPECT_EQ(observer->EnableMicAudio(false, false), AudioDeviceObserver::Done);

    // Unplugging the last microphone also switches it off.
    const int module = addMicrophone("kw_mic_b");
    KW_TRY_VERIFY(panel.has("kw_mic_b"));
    emit panel.MicAudioEnabled(true);
    EXPECT_TRUE(panel.micOn);
    EXPECT_TRUE(settings->IsAudioDeviceEnabled());
    ASSERT_TRUE(daemon.unloadModule(module));
    KW_TRY_VERIFY(!panel.micOn);
    EXPECT_EQ(errors->shown.size(), 1u);
}

TEST_F(AudioDeviceObserverPulseTest, SystemSoundFollowsItsOutput)
{
    start();
    settings->SetSystemAudioEnabled(false);
    observer->SetVideoPanel(&panel);
    EXPECT_FALSE(controller->IsGrabbing());
    EXPECT_FALSE(panel.systemOn);

    // The monitor of the output is no grabber playing as the output: no message.
    emit panel.SystemAudioEnabled(true);
    EXPECT_TRUE(controller->IsGrabbing());
    EXPECT_TRUE(panel.systemOn);
    EXPECT_TRUE(settings->IsSystemAudioEnabled());
    EXPECT_TRUE(errors->shown.empty());

    const int index = daemon.loadModule("module-null-sink", "sink_name=kw_second");
    ASSERT_GE(index, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return AudioDeviceManager::Instance()->FindDeviceByUid("kw_second.monitor").IsValid(); }, kWaitMs));
    daemon.control({"set-default-sink", "kw_second"});
    EXPECT_EQ(observer->EnableSystemAudio(true), AudioDeviceObserver::Done);
    ASSERT_EQ(controller->GetInitialOutput().uid, "kw_second.monitor");

    // The output in use goes away: grabbing starts again from the one left, silently.
    ASSERT_TRUE(daemon.unloadModule(index));
    KW_TRY_VERIFY(controller->GetInitialOutput().uid == daemon.monitorName().toStdString());
    EXPECT_TRUE(controller->IsGrabbing());
    EXPECT_TRUE(panel.systemOn);
    EXPECT_TRUE(settings->IsSystemAudioEnabled());
    EXPECT_TRUE(errors->shown.empty());

    // Switched off by the module: the settings keep system sound on for the next refresh.
    observer->ResetSystemGrabber();
    EXPECT_FALSE(controller->IsGrabbing());
    EXPECT_TRUE(settings->IsSystemAudioEnabled());
    observer->Update();
    EXPECT_TRUE(controller->IsGrabbing());
    EXPECT_TRUE(errors->shown.empty());
}

TEST_F(AudioDeviceObserverPulseTest, DestroyedPanelIsForgotten)
{
    start();
    auto* transient = new FakePanel;
    observer->SetVideoPanel(transient);
    delete transient;
    settings->SetAudioDeviceEnabled(false);
    // Without a panel the microphone state is the panel's to keep; system sound is still stored.
    EXPECT_EQ(observer->EnableMicAudio(true, false), AudioDeviceObserver::Done);
    EXPECT_FALSE(settings->IsAudioDeviceEnabled());
    EXPECT_EQ(observer->EnableSystemAudio(true), AudioDeviceObserver::Done);
    EXPECT_TRUE(settings->IsSystemAudioEnabled());
    addMicrophone("kw_mic_b");
    observer->Update();
    EXPECT_EQ(settings->GetAudioDeviceUids().size(), 1);
}

} // namespace

#include "AudioDeviceObserverPulseTest.moc"
