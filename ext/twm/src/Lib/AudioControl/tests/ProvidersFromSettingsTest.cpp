#include "AudioControl/AudioController.h"
#include "AudioControl/ProvidersFromSettings.h"

#include <libTWUtilCommon/DeviceMonitor.h>
#include <libTWUtilCommon/ScreenGrabber.h>
#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/AudioReader.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using AudIO::AudioDeviceInfo;

namespace {

class FakeManager final : public AudIO::AudioDeviceManager
{
public:
    std::vector<AudioDeviceInfo> GetInputs() const override
    {
        return {
            AudioDeviceInfo(1, "kw_null.monitor", "Monitor of Null Output",
                AudioDeviceInfo::FlagGrabber | AudioDeviceInfo::FlagVirtual),
            AudioDeviceInfo(2, "virtual_mic", "Virtual", AudioDeviceInfo::FlagMicrophone | AudioDeviceInfo::FlagVirtual),
            AudioDeviceInfo(3, "hw_mic", "Built-in", AudioDeviceInfo::FlagMicrophone),
            AudioDeviceInfo(4, "usb_mic", "Headset", AudioDeviceInfo::FlagMicrophone),
        };
    }
    float GetInputMasterVolume(const std::string&) const override { return 1.f; }
    void SetInputMasterVolume(const std::string&, float) override { }
    float GetInputPeakValue(const std::string&) override { return 0.f; }
    std::shared_ptr<AudIO::AudioReader> CreateReader(
        const AudioDeviceInfo&, int, std::shared_ptr<Time::IChronometer>) override
    {
        return nullptr;
    }
};

class Camera final : public RefCountImpl<CaptuRE::ICaptureDevice>
{
public:
    std::string GetID() const override { return "usb-cam-1"; }
    std::string GetDisplayName() const override { return "Cam"; }
    std::string GetImplName() const override { return "test"; }
};

struct Expected
{
    DeviceTypeId type;
    std::string uid;
    double volume;
};

struct Row
{
    const char* name;
    std::function<void(CaptureSettings&)> change;
    std::vector<Expected> expected;
};

class ProvidersFromSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudIO::AudioDeviceManager::Install(std::make_unique<FakeManager>());
        audio = std::make_shared<AudioController>();
        const RefPtr<CaptuRE::ICaptureDevice> camera(new Camera());
        devices = std::make_shared<DeviceMonitor>(
            DeviceMonitor::DeviceListing([camera] { return std::vector<RefPtr<CaptuRE::ICaptureDevice>> {camera}; }));
    }
    void TearDown() override
    {
        audio.reset();
        AudIO::AudioDeviceManager::Install(nullptr);
        AudIO::AudioDeviceManager::Uninitialize();
    }

    std::shared_ptr<AudioController> audio;
    std::shared_ptr<DeviceMonitor> devices;
    const std::vector<Util::MonitorInfo> monitors {
        {0, "DP-1", QRect(0, 0, 1920, 1080)}, {1, "HDMI-1", QRect(1920, 0, 1280, 1024)}};
};

TEST_F(ProvidersFromSettingsTest, InputsFollowTheSettingsInOrder)
{
    const std::vector<Row> rows {
        {"screen only", [](CaptureSettings&) {}, {{DeviceType::Screen, "DP-1", 1.0}}},
        {"system sound and microphones in the chosen order, gone and monitor ones left out",
            [](CaptureSettings& s) {
                s.audio.sysEn = true;
                s.audio.sysVol = 0.25;
                s.audio.micVol = 0.75;
                s.audio.uids = {"usb_mic", "unplugged", "kw_null.monitor", "hw_mic"};
            },
            {{DeviceType::Screen, "DP-1", 1.0}, {DeviceType::SystemAudio, "kw_null.monitor", 0.25},
                {DeviceType::Microphone, "usb_mic", 0.75}, {DeviceType::Microphone, "hw_mic", 0.75}}},
        {"microphones without system sound",
            [](CaptureSettings& s) { s.audio.uids = {"virtual_mic"}; },
            {{DeviceType::Screen, "DP-1", 1.0}, {DeviceType::Microphone, "virtual_mic", 1.0}}},
        {"camera present, area mostly on the second monitor",
            [](CaptureSettings& s) {
                s.area = QRect(1800, 0, 800, 600);
                s.webCamera.enabled = true;
                s.webCamera.uid = "usb-cam-1";
            },
            {{DeviceType::Screen, "HDMI-1", 1.0}, {DeviceType::WebCamera, "usb-cam-1", 1.0}}},
        {"camera gone",
            [](CaptureSettings& s) {
                s.webCamera.enabled = true;
                s.webCamera.uid = "usb-cam-2";
            },
            {{DeviceType::Screen, "DP-1", 1.0}}},
        {"camera chosen but off",
            [](CaptureSettings& s) { s.webCamera.uid = "usb-cam-1"; }, {{DeviceType::Screen, "DP-1", 1.0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CaptureSettings settings;
        settings.area = QRect(100, 100, 640, 480);
        row.change(settings);
        const auto providers = CreateProvidersFromSettings(settings, audio, devices, 2.0, monitors);
        ASSERT_EQ(providers.size(), row.expected.size());
        for (std::size_t i = 0; i < providers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(providers[i].type, row.expected[i].type);
            EXPECT_EQ(providers[i].uid, row.expected[i].uid);
            EXPECT_DOUBLE_EQ(providers[i].audioVolume, row.expected[i].volume);
        }
        EXPECT_EQ(providers[0].captureArea, settings.area);
        EXPECT_DOUBLE_EQ(providers[0].scaleFactor, 2.0);
        if (providers.back().type == DeviceType::WebCamera) {
            EXPECT_TRUE(providers.back().device);
        }
    }
}

TEST_F(ProvidersFromSettingsTest, WithoutServicesOnlyTheScreen)
{
    CaptureSettings settings;
    settings.area = QRect(0, 0, 10, 10);
    settings.audio.sysEn = true;
    settings.audio.uids = {"hw_mic"};
    settings.webCamera.enabled = true;
    settings.webCamera.uid = "usb-cam-1";
    const auto providers = CreateProvidersFromSettings(settings, nullptr, nullptr, 1.0, monitors);
    ASSERT_EQ(providers.size(), 1u);
    EXPECT_EQ(providers[0].type, DeviceType::Screen);
}

TEST_F(ProvidersFromSettingsTest, MicrophonesHardwareFirst)
{
    std::vector<std::string> uids;
    for (const auto& device : audio->GetAllAudioDevices()) {
        uids.push_back(device.uid);
        EXPECT_EQ(device.type, DeviceType::Microphone);
    }
    EXPECT_EQ(uids, (std::vector<std::string> {"hw_mic", "usb_mic", "virtual_mic"}));
    EXPECT_EQ(audio->GetGrabber().uid, "kw_null.monitor");
}

} // namespace
