#include <sstream>

#include <gtest/gtest.h>

#include "Capture/CaptureSettings.h"
#include "Capture/Provider.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

class FakeCamera final : public RefCountImpl<CaptuRE::ICaptureDevice>
{
public:
    std::string GetID() const override { return "cam-1"; }
    std::string GetDisplayName() const override { return "Front Camera"; }
    std::string GetImplName() const override { return "test"; }
};

template <class T> std::string textOf(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace

TEST(CaptureInputs, ProvidersPrintTheirKindAndFields)
{
    Provider window;
    window.type = DeviceType::Window;
    window.id = 7;
    window.name = "Editor";
    window.captureArea = QRect(5, 6, 640, 480);
    window.scaleFactor = 2;

    const AudIO::AudioDeviceInfo monitor(3, "out.monitor", "Speakers", AudIO::AudioDeviceInfo::FlagGrabber);
    Provider unknown;
    unknown.type = 0x4000;

    const struct
    {
        const char* what;
        Provider provider;
        std::string text;
    } cases[] = {
        {"default", Provider(), "Provider is INVALID"},
        {"screen", Provider(QRect(QPoint(10, 20), QPoint(209, 119))),
            "Provider for screen id=0 with name= uid= captureArea=10,20:200x100 scaleFactor=1"},
        {"window", window, "Provider for window id=7 with name=Editor uid= captureArea=5,6:640x480 scaleFactor=2"},
        {"web camera", Provider(RefPtr<CaptuRE::ICaptureDevice>(new FakeCamera)),
            "Provider for web-camera uid=cam-1 name=Front Camera"},
        {"system audio", Provider(AudioDeviceInfoEx(monitor, DeviceType::SystemAudio), 0.5),
            "Provider for audio type=8224 uid=out.monitor name=Speakers audioVolume=0.5"},
        {"microphone", Provider(AudioDeviceInfoEx(DeviceType::Microphone, "Mic"), 1.0),
            "Provider for audio type=8208 uid= name=Mic audioVolume=1"},
        {"other kind", unknown, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.provider), c.text) << c.what;
}

TEST(CaptureInputs, ProvidersTakeWhatTheirSourceDescribes)
{
    const Provider camera(RefPtr<CaptuRE::ICaptureDevice>(new FakeCamera));
    EXPECT_EQ(camera.type, DeviceType::WebCamera);
    EXPECT_EQ(camera.id, 0);
    EXPECT_TRUE(camera.device);
    EXPECT_TRUE(camera.captureArea.isNull());

    const AudIO::AudioDeviceInfo mic(12, "usb-mic", "USB Mic", AudIO::AudioDeviceInfo::FlagMicrophone);
    const Provider audio(AudioDeviceInfoEx(mic, DeviceType::Microphone), 0.25);
    EXPECT_EQ(audio.id, 12);
    EXPECT_EQ(audio.uid, "usb-mic");
    EXPECT_EQ(audio.audioVolume, 0.25);
    // No area, so the controller's area check never applies to sound.
    EXPECT_TRUE(audio.captureArea.isNull());
    EXPECT_TRUE(audio.IsSameInput(Provider(AudioDeviceInfoEx(mic, DeviceType::Microphone), 1.0)));
    EXPECT_FALSE(audio.IsSameInput(Provider(AudioDeviceInfoEx(mic, DeviceType::SystemAudio), 1.0)));

    const AudioDeviceInfoEx none;
    EXPECT_EQ(none.type, DeviceType::Microphone);
    EXPECT_TRUE(none.uid.empty());
    EXPECT_TRUE(none.name.empty());
}

TEST(CaptureInputs, DefaultSettingsLogTheirDefaults)
{
    const CaptureSettings defaults;
    const std::string text = textOf(defaults);
    for (const char* part : {"quality=5", "showCursor=1", "frameRate=30", "gameCaptureMode=1", "fps=30", "pos=1",
             "size=20", "resolution=size(-1:-1)"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // Not part of the log line, but a default all the same.
    EXPECT_EQ(defaults.effects.highlightSize, 16);
}
