#include "AudioControl/AudioController.h"
#include "AudioControl/VolumeSlidersMediator.h"

#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWUiWidgets/VolumeSlider.h>
#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/AudioReader.h>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using AudIO::AudioDeviceInfo;

namespace {

class LevelManager final : public AudIO::AudioDeviceManager
{
public:
    std::vector<AudioDeviceInfo> GetInputs() const override
    {
        return {
            AudioDeviceInfo(1, "sink.monitor", "Monitor", AudioDeviceInfo::FlagGrabber | AudioDeviceInfo::FlagVirtual),
            AudioDeviceInfo(2, "mic", "Built-in", AudioDeviceInfo::FlagMicrophone),
        };
    }
    float GetInputMasterVolume(const std::string&) const override { return 1.f; }
    void SetInputMasterVolume(const std::string&, float) override { }
    float GetInputPeakValue(const std::string& uid) override { return peaks.count(uid) ? peaks.at(uid) : 0.f; }
    std::shared_ptr<AudIO::AudioReader> CreateReader(
        const AudioDeviceInfo&, int, std::shared_ptr<Time::IChronometer>) override
    {
        return nullptr;
    }
    std::map<std::string, float> peaks {{"sink.monitor", 0.8f}, {"mic", 0.5f}};
};

struct VolumeSpy : ICaptureAudioSettingsObserver
{
    void OnAudioQualityChanged(AudIO::AudioQuality) override { }
    void OnSystemAudioVolumeChanged(double) override { ++system; }
    void OnAudioDeviceVolumeChanged(double) override { ++microphone; }
    int system = 0;
    int microphone = 0;
};

class VolumeSlidersMediatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudIO::AudioDeviceManager::Install(std::make_unique<LevelManager>());
        audio = std::make_shared<AudioController>();
        settings = std::make_shared<CaptureAudioSettings>();
        settings->RegisterEventHandler(&spy);
        systemSlider = new VolumeSlider(&panel);
        micSlider = new VolumeSlider(&panel);
        systemSlider->setGeometry(0, 0, 200, 20);
        micSlider->setGeometry(0, 30, 200, 20);
    }
    void TearDown() override
    {
        settings->UnregisterEventHandler(&spy);
        audio.reset();
        AudIO::AudioDeviceManager::Install(nullptr);
        AudIO::AudioDeviceManager::Uninitialize();
    }

    std::shared_ptr<AudioController> audio;
    std::shared_ptr<CaptureAudioSettings> settings;
    VolumeSpy spy;
    QWidget panel;
    VolumeSlider* systemSlider = nullptr;
    VolumeSlider* micSlider = nullptr;
};

} // namespace

TEST_F(VolumeSlidersMediatorTest, SlidersAndSettingsFollowEachOtherWithoutEcho)
{
    settings->SetSystemAudioVolume(0.333);
    settings->SetAudioDeviceVolume(0.25);
    spy = VolumeSpy();
    auto* mediator = new VolumeSlidersMediator(audio, settings, &panel);
    mediator->SetSystemAudioSlider(systemSlider);
    mediator->SetMicrophoneSlider(micSlider);

    // Binding shows the stored volumes and writes nothing back (0.333 is not a slider step).
    EXPECT_DOUBLE_EQ(systemSlider->GetVolume(), 0.333);
    EXPECT_DOUBLE_EQ(micSlider->GetVolume(), 0.25);
    EXPECT_DOUBLE_EQ(settings->GetSystemAudioVolume(), 0.333);
    EXPECT_EQ(spy.system + spy.microphone, 0);

    // A settings change moves its slider only, once.
    settings->SetAudioDeviceVolume(0.75);
    EXPECT_DOUBLE_EQ(micSlider->GetVolume(), 0.75);
    EXPECT_DOUBLE_EQ(systemSlider->GetVolume(), 0.333);
    EXPECT_EQ(spy.microphone, 1);

    // A user move writes its volume, once.
    systemSlider->setFocus();
    systemSlider->setValue(500);
    EXPECT_DOUBLE_EQ(settings->GetSystemAudioVolume(), 0.5);
    EXPECT_DOUBLE_EQ(settings->GetAudioDeviceVolume(), 0.75);
    EXPECT_EQ(spy.system, 1);
    EXPECT_EQ(spy.microphone, 1);
}

TEST_F(VolumeSlidersMediatorTest, LevelsAreThoseOfTheEnabledInputsAtTheirVolumes)
{
    auto* mediator = new VolumeSlidersMediator(audio, settings, &panel);
    mediator->SetSystemAudioSlider(systemSlider);
    mediator->SetMicrophoneSlider(micSlider);
    panel.show();
    settings->SetSystemAudioVolume(0.5);
    settings->SetAudioDeviceEnabled(true);
    settings->SetAudioDeviceUids({"gone", "mic"});
    mediator->UpdateLevels();
    EXPECT_NEAR(systemSlider->GetLevel(), 0.4, 1e-6);
    EXPECT_NEAR(micSlider->GetLevel(), 0.5, 1e-6);

    settings->SetSystemAudioEnabled(false);
    settings->SetAudioDeviceEnabled(false);
    mediator->UpdateLevels();
    EXPECT_EQ(systemSlider->GetLevel(), 0.0);
    EXPECT_EQ(micSlider->GetLevel(), 0.0);

    // The timer keeps them current.
    settings->SetAudioDeviceEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return micSlider->GetLevel() > 0.0; }, 2000));
}

TEST_F(VolumeSlidersMediatorTest, ASliderGoneFirstIsLeftAlone)
{
    auto* mediator = new VolumeSlidersMediator(audio, settings, &panel);
    mediator->SetSystemAudioSlider(systemSlider);
    delete systemSlider;
    settings->SetSystemAudioVolume(0.1);
    mediator->UpdateLevels();
    EXPECT_DOUBLE_EQ(settings->GetSystemAudioVolume(), 0.1);
}

TEST(CaptureAudioVolumesTest, VolumesStayWithinRange)
{
    CaptureAudioSettings settings;
    EXPECT_DOUBLE_EQ(settings.GetSystemAudioVolume(), 1.0);
    EXPECT_DOUBLE_EQ(settings.GetAudioDeviceVolume(), 1.0);
    const struct
    {
        double in, out;
    } rows[] {{0.4, 0.4}, {1.7, 1.0}, {-2.0, 0.0}, {std::nan(""), 0.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        settings.SetSystemAudioVolume(row.in);
        settings.SetAudioDeviceVolume(row.in);
        EXPECT_DOUBLE_EQ(settings.GetSystemAudioVolume(), row.out);
        EXPECT_DOUBLE_EQ(settings.GetAudioDeviceVolume(), row.out);
    }
}
