#include "AudioControl/AudioController.h"

#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/IAudioDeviceManagerObserver.h>
#include <testsupport/PulseDaemon.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vorlix::Tarnwell;
using Klipwerk::Test::PulseDaemon;
using Vorlix::AudIO::AudioDeviceInfo;
using Vorlix::AudIO::AudioDeviceManager;

namespace {

constexpr int kWaitMs = 10000;

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool listed(const QVector<AudioDeviceInfoEx>& devices, const std::string& uid)
{
    return std::any_of(devices.begin(), devices.end(), [&](const auto& device) { return device.uid == uid; });
}

// Notes the thread of every relayed notification.
class Relay : public Vorlix::AudIO::IAudioDeviceManagerObserver
{
public:
    void OnAudioDevicesChanged(const std::vector<AudioDeviceInfo>&) override { note(); }
    void OnAudioDeviceConnected(const AudioDeviceInfo& device) override
    {
        note();
        connected.push_back(device.uid);
    }
    void OnAudioDeviceDisconnected(const AudioDeviceInfo& device) override
    {
        note();
        disconnected.push_back(device.uid);
    }

    int calls = 0;
    int offGuiThread = 0;
    std::vector<std::string> connected;
    std::vector<std::string> disconnected;

private:
    void note()
    {
        ++calls;
        if (!onGuiThread())
            ++offGuiThread;
    }
};

class AudioControllerPulseTest : public ::testing::Test
{
protected:
    void SetUp() override { KW_START_PULSE(daemon); }
    void TearDown() override
    {
        controller.reset();
        AudioDeviceManager::Uninitialize();
    }

    PulseDaemon daemon;
    std::unique_ptr<AudioController> controller;
};

TEST_F(AudioControllerPulseTest, SystemSoundIsTheDefaultOutputsMonitor)
{
    controller = std::make_unique<AudioController>();
    ASSERT_TRUE(controller->CanGrabSystemAudio());
    EXPECT_EQ(controller->GetGrabber().uid, daemon.monitorName().toStdString());
    EXPECT_EQ(controller->GetGrabber().type, DeviceType::SystemAudio);
    EXPECT_TRUE(controller->GetInitialOutput().uid.empty());
    EXPECT_TRUE(controller->StartGrabbing());
    EXPECT_EQ(controller->GetInitialOutput().uid, daemon.monitorName().toStdString());
    controller->StopGrabbing();
    EXPECT_TRUE(controller->GetInitialOutput().uid.empty());

    // The monitor is no microphone; the tone input is.
    const auto microphones = controller->GetAllAudioDevices();
    EXPECT_FALSE(listed(microphones, daemon.monitorName().toStdString()));
    EXPECT_TRUE(listed(microphones, "kw_tone"));
    EXPECT_EQ(controller->FindDeviceByUid("kw_tone").type, DeviceType::Microphone);
    EXPECT_FALSE(controller->FindDeviceByUid("no_such_input").IsValid());
    EXPECT_FALSE(controller->ExistsErrorUnsupportedAudioFormat(1));
    EXPECT_FALSE(controller->ExistsErrorUnsupportedAudioFormat(2));

    // Another output made the default: its monitor, not the first one listed, is grabbed from then on,
    // by a controller made before as by one made after.
    ASSERT_GE(daemon.loadModule("module-null-sink", "sink_name=kw_second"), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return AudioDeviceManager::Instance()->FindDeviceByUid("kw_second.monitor").IsValid(); }, kWaitMs));
    daemon.control({"set-default-sink", "kw_second"});
    ASSERT_TRUE(daemon.control({"info"}).contains("Default Sink: kw_second"));
    EXPECT_TRUE(controller->StartGrabbing());
    EXPECT_EQ(controller->GetInitialOutput().uid, "kw_second.monitor");
    EXPECT_EQ(controller->GetGrabber().uid, "kw_second.monitor");
    controller = std::make_unique<AudioController>();
    EXPECT_EQ(controller->GetGrabber().uid, "kw_second.monitor");
}

TEST_F(AudioControllerPulseTest, NullSourceComesAndGoesAsMicrophoneOnGuiThread)
{
    controller = std::make_unique<AudioController>();
    Relay relay;
    controller->RegisterEventHandler(&relay);
    QSignalSpy connected(controller.get(), &AudioController::AudioDeviceConnected);
    QSignalSpy disconnected(controller.get(), &AudioController::AudioDeviceDisconnected);
    bool signalsOnGuiThread = true;
    QObject::connect(controller.get(), &AudioController::AudioDeviceConnected, controller.get(),
        [&](const AudioDeviceInfoEx&) { signalsOnGuiThread = signalsOnGuiThread && onGuiThread(); },
        Qt::DirectConnection);
    QObject::connect(controller.get(), &AudioController::AudioDeviceDisconnected, controller.get(),
        [&](const AudioDeviceInfoEx&) { signalsOnGuiThread = signalsOnGuiThread && onGuiThread(); },
        Qt::DirectConnection);

    // When the server lists slowly, the devices already there are announced after the controller is made;
    // only the new source's own announcements count here.
    auto announced = [](const QSignalSpy& spy, const std::string& uid) {
        for (const QList<QVariant>& arguments : spy) {
            const auto device = arguments.at(0).value<AudioDeviceInfoEx>();
            if (device.uid == uid)
                return device;
        }
        return AudioDeviceInfoEx();
    };
    const int module = daemon.loadModule("module-null-source", "source_name=kw_extra_mic");
    ASSERT_GE(module, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announced(connected, "kw_extra_mic").uid.empty(); }, kWaitMs));
    EXPECT_EQ(announced(connected, "kw_extra_mic").type, DeviceType::Microphone);
    EXPECT_TRUE(listed(controller->GetAllAudioDevices(), "kw_extra_mic"));

    ASSERT_TRUE(daemon.unloadModule(module));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !disconnected.isEmpty(); }, kWaitMs));
    EXPECT_EQ(disconnected.takeFirst().at(0).value<AudioDeviceInfoEx>().uid, "kw_extra_mic");
    EXPECT_FALSE(listed(controller->GetAllAudioDevices(), "kw_extra_mic"));

    EXPECT_TRUE(signalsOnGuiThread);
    EXPECT_EQ(std::count(relay.connected.begin(), relay.connected.end(), "kw_extra_mic"), 1);
    EXPECT_EQ(relay.disconnected, std::vector<std::string>{"kw_extra_mic"});
    EXPECT_EQ(relay.offGuiThread, 0);
    controller->UnregisterEventHandler(&relay);
}

} // namespace
