#include "CaptureSettingsController/CaptureSettingsController.h"

#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>
#include <libTWCaptureSettings/CaptureWebCameraSettings.h>

#include <utility>

namespace Vorlix::Tarnwell {

CaptureSettingsController::CaptureSettingsController(const std::shared_ptr<App::ISettingsManager>& manager)
    : CaptureSettingsController(std::make_shared<CaptureAudioSettings>(manager),
        std::make_shared<CaptureVideoSettings>(manager), std::make_shared<CaptureCursorSettings>(manager),
        std::make_shared<CaptureKeyboardSettings>(manager), std::make_shared<CaptureWebCameraSettings>(manager),
        std::make_shared<CaptureGeneralSettings>(manager))
{ }

CaptureSettingsController::CaptureSettingsController(NotNull<std::shared_ptr<CaptureAudioSettings>> audio,
    NotNull<std::shared_ptr<CaptureVideoSettings>> video, NotNull<std::shared_ptr<CaptureCursorSettings>> cursor,
    NotNull<std::shared_ptr<CaptureKeyboardSettings>> keyboard,
    NotNull<std::shared_ptr<CaptureWebCameraSettings>> webCamera,
    NotNull<std::shared_ptr<CaptureGeneralSettings>> general)
    : m_audio(std::move(audio))
    , m_video(std::move(video))
    , m_cursor(std::move(cursor))
    , m_keyboard(std::move(keyboard))
    , m_webCamera(std::move(webCamera))
    , m_general(std::move(general))
{ }

CaptureSettingsController::~CaptureSettingsController() = default;

std::shared_ptr<CaptureAudioSettings> CaptureSettingsController::GetAudioSettings() const
{
    return m_audio;
}

std::shared_ptr<CaptureVideoSettings> CaptureSettingsController::GetVideoSettings() const
{
    return m_video;
}

std::shared_ptr<CaptureCursorSettings> CaptureSettingsController::GetCursorSettings() const
{
    return m_cursor;
}

std::shared_ptr<CaptureKeyboardSettings> CaptureSettingsController::GetKeyboardSettings() const
{
    return m_keyboard;
}

std::shared_ptr<CaptureWebCameraSettings> CaptureSettingsController::GetWebCameraSettings() const
{
    return m_webCamera;
}

std::shared_ptr<CaptureGeneralSettings> CaptureSettingsController::GetGeneralSettings() const
{
    return m_general;
}

CaptureSettings CaptureSettingsController::GetCaptureSettings() const
{
    CaptureSettings settings;

    VideoSettings& video = settings.video;
    video.codec = static_cast<std::int32_t>(m_video->GetCodec());
    video.codecQuality = m_video->GetCodecQuality();
    video.frameRate = m_video->GetFrameRate();
    video.frameSizeId = m_video->GetFrameSizeId();
    video.resizeMethod = m_video->GetResizeMethod();
    video.videoCaptureMethod = static_cast<std::int32_t>(m_video->GetVideoCaptureMethod());

    AudioSettings& audio = settings.audio;
    // The record knows no microphone switch: switched off means no microphone in the recording, while the
    // settings keep the user's choice for when it is switched on again.
    if (m_audio->IsAudioDeviceEnabled()) {
        const QStringList uids = m_audio->GetAudioDeviceUids();
        audio.uids.reserve(uids.size());
        for (const QString& uid : uids)
            audio.uids.push_back(uid.toStdString());
    }
    audio.sysEn = m_audio->IsSystemAudioEnabled();
    audio.sysVol = m_audio->GetSystemAudioVolume();
    audio.micVol = m_audio->GetAudioDeviceVolume();
    audio.quality = static_cast<std::int32_t>(m_audio->GetAudioQuality());

    EffectsSettings& effects = settings.effects;
    effects.keystrokes = static_cast<std::int32_t>(m_keyboard->GetTypeRecordKeystrokes());
    effects.showCursor = m_cursor->IsCursorEnabled();
    effects.highlightCursor = m_cursor->IsCursorHighlightEnabled();
    effects.highlightSize = m_cursor->GetCursorHighlightSize();
    effects.highlightColor = m_cursor->GetCursorHighlightColor();
    effects.highlightClicks = m_cursor->IsClicksHighlightEnabled();
    effects.leftClickColor = m_cursor->GetLeftClicksHighlightColor();
    effects.rightClickColor = m_cursor->GetRightClicksHighlightColor();
    effects.useClickSounds = m_cursor->IsUseClickSoundsEnabled();
    effects.custom = m_cursor->GetCustomClickDownSound();
    effects.volume = static_cast<float>(m_cursor->GetVolumeClick());

    WebCameraSettings& webCamera = settings.webCamera;
    webCamera.enabled = m_webCamera->IsWebCameraEnabled();
    webCamera.uid = m_webCamera->GetWebCameraUid();
    const QSize frameSize = m_webCamera->GetOutputFrameSize();
    webCamera.resolution.width = frameSize.width();
    webCamera.resolution.height = frameSize.height();
    webCamera.fps = m_webCamera->GetFrameRate();
    webCamera.pos = static_cast<std::int32_t>(m_webCamera->GetWebCameraPosition());
    webCamera.size = m_webCamera->GetResultPiPSize();

    return settings;
}

} // namespace Vorlix::Tarnwell
