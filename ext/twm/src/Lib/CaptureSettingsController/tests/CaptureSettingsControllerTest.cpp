#include "CaptureSettingsController/CaptureSettingsController.h"

#include <libApplication/SettingsManager.h>
#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>
#include <libTWCaptureSettings/CaptureWebCameraSettings.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <string>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

std::string colorText(const QColor& color)
{
    return color.isValid() ? color.name(QColor::HexArgb).toStdString() : std::string("invalid");
}

// Every member of the record, so that a setting the controller drops or mixes up shows by name.
void expectSame(const CaptureSettings& actual, const CaptureSettings& expected)
{
    EXPECT_EQ(actual.area, expected.area);
    EXPECT_EQ(actual.flag, expected.flag);
    EXPECT_EQ(actual.value, expected.value);

    EXPECT_EQ(actual.video.codec, expected.video.codec);
    EXPECT_EQ(actual.video.codecQuality, expected.video.codecQuality);
    EXPECT_EQ(actual.video.frameRate, expected.video.frameRate);
    EXPECT_EQ(actual.video.frameSizeId, expected.video.frameSizeId);
    EXPECT_EQ(actual.video.resizeMethod, expected.video.resizeMethod);
    EXPECT_EQ(actual.video.ensureSourceSize, expected.video.ensureSourceSize);
    EXPECT_EQ(actual.video.videoCaptureMethod, expected.video.videoCaptureMethod);
    EXPECT_EQ(actual.video.gameCaptureMode, expected.video.gameCaptureMode);

    EXPECT_EQ(actual.audio.uids, expected.audio.uids);
    EXPECT_EQ(actual.audio.sysVol, expected.audio.sysVol);
    EXPECT_EQ(actual.audio.micVol, expected.audio.micVol);
    EXPECT_EQ(actual.audio.sysEn, expected.audio.sysEn);
    EXPECT_EQ(actual.audio.quality, expected.audio.quality);

    EXPECT_EQ(actual.effects.keystrokes, expected.effects.keystrokes);
    EXPECT_EQ(actual.effects.showCursor, expected.effects.showCursor);
    EXPECT_EQ(actual.effects.highlightCursor, expected.effects.highlightCursor);
    EXPECT_EQ(actual.effects.highlightSize, expected.effects.highlightSize);
    EXPECT_EQ(colorText(actual.effects.highlightColor), colorText(expected.effects.highlightColor));
    EXPECT_EQ(actual.effects.highlightClicks, expected.effects.highlightClicks);
    EXPECT_EQ(colorText(actual.effects.leftClickColor), colorText(expected.effects.leftClickColor));
    EXPECT_EQ(colorText(actual.effects.rightClickColor), colorText(expected.effects.rightClickColor));
    EXPECT_EQ(actual.effects.useClickSounds, expected.effects.useClickSounds);
    EXPECT_EQ(actual.effects.custom.toStdString(), expected.effects.custom.toStdString());
    EXPECT_EQ(actual.effects.volume, expected.effects.volume);

    EXPECT_EQ(actual.webCamera.enabled, expected.webCamera.enabled);
    EXPECT_EQ(actual.webCamera.uid, expected.webCamera.uid);
    EXPECT_EQ(actual.webCamera.resolution.width, expected.webCamera.resolution.width);
    EXPECT_EQ(actual.webCamera.resolution.height, expected.webCamera.resolution.height);
    EXPECT_EQ(actual.webCamera.fps, expected.webCamera.fps);
    EXPECT_EQ(actual.webCamera.pos, expected.webCamera.pos);
    EXPECT_EQ(actual.webCamera.size, expected.webCamera.size);
}

// What a fresh controller reports: a default record where the settings' own defaults differ from it.
CaptureSettings freshSettings()
{
    CaptureSettings settings;
    settings.audio.sysEn = true;
    settings.effects.highlightColor = QColor(255, 255, 0, 128);
    settings.effects.leftClickColor = QColor(255, 0, 0);
    settings.effects.rightClickColor = QColor(0, 0, 255);
    return settings;
}

TEST(CaptureSettingsController, FreshControllerGivesTheSettingsDefaults)
{
    const CaptureSettingsController controller(nullptr);
    expectSame(controller.GetCaptureSettings(), freshSettings());
}

struct MappingCase
{
    const char* name;
    std::function<void(const ICaptureSettingsController&)> change;
    std::function<void(CaptureSettings&)> expect;
};

TEST(CaptureSettingsController, EverySettingsChangeShowsInTheCaptureSettings)
{
    const MappingCase cases[] = {
        {"video",
            [](const ICaptureSettingsController& c) {
                const auto video = c.GetVideoSettings();
                video->SetCodec(static_cast<VideoCodecId>(3));
                video->SetCodecQuality(70);
                video->SetFrameRate(23.5);
                video->SetFrameSizeId(4);
                video->SetResizeMethod(2);
                video->SetVideoCaptureMethod(VideoCaptureMethod::Compatible);
            },
            [](CaptureSettings& s) {
                s.video.codec = 3;
                s.video.codecQuality = 70;
                s.video.frameRate = 23.5;
                s.video.frameSizeId = 4;
                s.video.resizeMethod = 2;
                s.video.videoCaptureMethod = 1;
            }},
        {"video switches outside the record",
            [](const ICaptureSettingsController& c) {
                const auto video = c.GetVideoSettings();
                video->SetDownscaleHiDPIEnabled(true);
                video->SetDesktopCompositionNeedDisabled(true);
                video->SetUserCaptureSelectedArea(QRect(10, 20, 300, 200));
            },
            [](CaptureSettings&) {}},
        {"microphones, in order, as UTF-8",
            [](const ICaptureSettingsController& c) {
                c.GetAudioSettings()->SetAudioDeviceEnabled(true);
                c.GetAudioSettings()->SetAudioDeviceUids({"hw_mic", QString::fromUtf8("usb-\xc3\xbc"), "alsa.2"});
            },
            [](CaptureSettings& s) {
                s.audio.uids = {"hw_mic", "usb-\xc3\xbc", "alsa.2"};
            }},
        {"microphones switched off record none",
            [](const ICaptureSettingsController& c) {
                c.GetAudioSettings()->SetAudioDeviceUids({"hw_mic"});
                c.GetAudioSettings()->SetAudioDeviceEnabled(false);
            },
            [](CaptureSettings&) {}},
        {"system sound off",
            [](const ICaptureSettingsController& c) { c.GetAudioSettings()->SetSystemAudioEnabled(false); },
            [](CaptureSettings& s) { s.audio.sysEn = false; }},
        {"volumes",
            [](const ICaptureSettingsController& c) {
                c.GetAudioSettings()->SetSystemAudioVolume(0.25);
                c.GetAudioSettings()->SetAudioDeviceVolume(0.75);
            },
            [](CaptureSettings& s) {
                s.audio.sysVol = 0.25;
                s.audio.micVol = 0.75;
            }},
        {"audio quality",
            [](const ICaptureSettingsController& c) { c.GetAudioSettings()->SetAudioQuality(AudIO::AudioQuality(2)); },
            [](CaptureSettings& s) { s.audio.quality = 2; }},
        {"keystrokes",
            [](const ICaptureSettingsController& c) {
                c.GetKeyboardSettings()->SetTypeRecordKeystrokes(TypeRecordKeystrokes::HotkeysOnly);
            },
            [](CaptureSettings& s) { s.effects.keystrokes = 2; }},
        {"cursor and its highlight",
            [](const ICaptureSettingsController& c) {
                const auto cursor = c.GetCursorSettings();
                cursor->SetCursorEnabled(false);
                cursor->SetCursorHighlightEnabled(true);
                cursor->SetCursorHighlightSize(40);
                cursor->SetCursorHighlightColor(QColor(1, 2, 3, 4));
            },
            [](CaptureSettings& s) {
                s.effects.showCursor = false;
                s.effects.highlightCursor = true;
                s.effects.highlightSize = 40;
                s.effects.highlightColor = QColor(1, 2, 3, 4);
            }},
        {"click rings",
            [](const ICaptureSettingsController& c) {
                const auto cursor = c.GetCursorSettings();
                cursor->SetClicksHighlightEnabled(true);
                cursor->SetLeftClicksHighlightColor(QColor(10, 20, 30));
                cursor->SetRightClicksHighlightColor(QColor(40, 50, 60, 70));
            },
            [](CaptureSettings& s) {
                s.effects.highlightClicks = true;
                s.effects.leftClickColor = QColor(10, 20, 30);
                s.effects.rightClickColor = QColor(40, 50, 60, 70);
            }},
        {"click sounds",
            [](const ICaptureSettingsController& c) {
                const auto cursor = c.GetCursorSettings();
                cursor->SetUseClickSounds(true);
                cursor->SetCustomClickDownSound("/home/u/click.wav");
                cursor->SetCustomClickDownSoundList({"/home/u/click.wav", "/home/u/other.wav"});
                cursor->SetVolumeClick(0.5);
            },
            [](CaptureSettings& s) {
                s.effects.useClickSounds = true;
                s.effects.custom = "/home/u/click.wav";
                s.effects.volume = 0.5f;
            }},
        {"web camera",
            [](const ICaptureSettingsController& c) {
                const auto camera = c.GetWebCameraSettings();
                camera->SetWebCameraEnabled(true);
                camera->SetWebCameraUid("/dev/video2");
                camera->SetOutputFrameSize(QSize(640, 480));
                camera->SetFrameRate(15.0);
                camera->SetCameraPosition(static_cast<PIPWebCamPos>(3));
                camera->SetResultPiPSize(35);
            },
            [](CaptureSettings& s) {
                s.webCamera.enabled = true;
                s.webCamera.uid = "/dev/video2";
                s.webCamera.resolution.width = 640;
                s.webCamera.resolution.height = 480;
                s.webCamera.fps = 15.0;
                s.webCamera.pos = 3;
                s.webCamera.size = 35;
            }},
        {"general settings outside the record",
            [](const ICaptureSettingsController& c) {
                c.GetGeneralSettings()->SetStreamsWriteMode(SeparateStreams);
                c.GetGeneralSettings()->SetIndicatorVisible(false);
            },
            [](CaptureSettings&) {}},
    };

    for (const MappingCase& row : cases) {
        SCOPED_TRACE(row.name);
        const CaptureSettingsController controller(nullptr);
        row.change(controller);
        CaptureSettings expected = freshSettings();
        row.expect(expected);
        expectSame(controller.GetCaptureSettings(), expected);
    }
}

TEST(CaptureSettingsController, HandsOutTheSameLiveObjects)
{
    const auto audio = std::make_shared<CaptureAudioSettings>();
    const auto video = std::make_shared<CaptureVideoSettings>();
    const auto cursor = std::make_shared<CaptureCursorSettings>();
    const auto keyboard = std::make_shared<CaptureKeyboardSettings>();
    const auto webCamera = std::make_shared<CaptureWebCameraSettings>();
    const auto general = std::make_shared<CaptureGeneralSettings>();
    const CaptureSettingsController controller(audio, video, cursor, keyboard, webCamera, general);

    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(controller.GetAudioSettings(), audio);
        EXPECT_EQ(controller.GetVideoSettings(), video);
        EXPECT_EQ(controller.GetCursorSettings(), cursor);
        EXPECT_EQ(controller.GetKeyboardSettings(), keyboard);
        EXPECT_EQ(controller.GetWebCameraSettings(), webCamera);
        EXPECT_EQ(controller.GetGeneralSettings(), general);
    }

    // A change made by whoever else holds the object is seen at once.
    video->SetFrameRate(60.0);
    webCamera->SetWebCameraUid("cam");
    const CaptureSettings settings = controller.GetCaptureSettings();
    EXPECT_EQ(settings.video.frameRate, 60.0);
    EXPECT_EQ(settings.webCamera.uid, "cam");

    const CaptureSettingsController fromManager(nullptr);
    EXPECT_EQ(fromManager.GetVideoSettings(), fromManager.GetVideoSettings());
    EXPECT_EQ(fromManager.GetGeneralSettings(), fromManager.GetGeneralSettings());
}

TEST(CaptureSettingsController, RefusesAMissingSettingsObject)
{
    for (int missing = 0; missing < 6; ++missing) {
        SCOPED_TRACE(missing);
        auto audio = missing == 0 ? nullptr : std::make_shared<CaptureAudioSettings>();
        auto video = missing == 1 ? nullptr : std::make_shared<CaptureVideoSettings>();
        auto cursor = missing == 2 ? nullptr : std::make_shared<CaptureCursorSettings>();
        auto keyboard = missing == 3 ? nullptr : std::make_shared<CaptureKeyboardSettings>();
        auto webCamera = missing == 4 ? nullptr : std::make_shared<CaptureWebCameraSettings>();
        auto general = missing == 5 ? nullptr : std::make_shared<CaptureGeneralSettings>();
        EXPECT_THROW(CaptureSettingsController(audio, video, cursor, keyboard, webCamera, general), std::logic_error);
    }
}

// Every settings object is made over the manager: what one controller stored, the next one reads.
TEST(CaptureSettingsController, SettingsLiveInTheManager)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto manager = App::SettingsManager::AtPath(dir.filePath("settings.ini"));

    CaptureSettings expected = freshSettings();
    {
        const CaptureSettingsController first(manager);
        first.GetVideoSettings()->SetFrameRate(24.0);
        first.GetAudioSettings()->SetAudioDeviceEnabled(true);
        first.GetAudioSettings()->SetAudioDeviceUids({"hw_mic"});
        first.GetAudioSettings()->SetSystemAudioVolume(0.5);
        first.GetCursorSettings()->SetCursorHighlightEnabled(true);
        first.GetKeyboardSettings()->SetTypeRecordKeystrokes(TypeRecordKeystrokes::All);
        first.GetWebCameraSettings()->SetWebCameraEnabled(true);
        first.GetGeneralSettings()->SetStreamsWriteMode(SeparateStreams);
        expected.video.frameRate = 24.0;
        expected.audio.uids = {"hw_mic"};
        expected.audio.sysVol = 0.5;
        expected.effects.highlightCursor = true;
        expected.effects.keystrokes = 1;
        expected.webCamera.enabled = true;
        expectSame(first.GetCaptureSettings(), expected);
    }

    const CaptureSettingsController second(manager);
    expectSame(second.GetCaptureSettings(), expected);
    EXPECT_EQ(second.GetGeneralSettings()->GetStreamsWriteMode(), SeparateStreams);
}

} // namespace
