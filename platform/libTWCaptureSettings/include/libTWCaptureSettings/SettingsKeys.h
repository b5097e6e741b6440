#pragma once

// Where the capture program's settings live in its settings manager.
namespace Vorlix::Tarnwell::Keys {

namespace General {
    inline constexpr const char* StreamsWriteMode = "tw/General/StreamsWriteMode";
    inline constexpr const char* IndicatorVisible = "tw/General/IndicatorVisible";
}

namespace Video {
    inline constexpr const char* Codec = "tw/Video/Codec";
    inline constexpr const char* CodecQuality = "tw/Video/CodecQuality";
    inline constexpr const char* FrameRate = "tw/Video/FrameRate";
    inline constexpr const char* FrameSizeId = "tw/Video/FrameSizeId";
    inline constexpr const char* ResizeMethod = "tw/Video/ResizeMethod";
    inline constexpr const char* DownscaleHiDPI = "tw/Video/DownscaleHiDPI";
    inline constexpr const char* CaptureMethod = "tw/Video/CaptureMethod";
    inline constexpr const char* DisableDesktopComposition = "tw/Video/DisableDesktopComposition";
    inline constexpr const char* UserSelectedArea = "tw/Video/UserSelectedArea";
}

namespace Audio {
    inline constexpr const char* Quality = "tw/Audio/Quality";
    inline constexpr const char* SystemAudioEnabled = "tw/Audio/SystemAudioEnabled";
    inline constexpr const char* DeviceEnabled = "tw/Audio/DeviceEnabled";
    inline constexpr const char* DeviceUids = "tw/Audio/DeviceUids";
    inline constexpr const char* SystemAudioVolume = "tw/Audio/SystemAudioVolume";
    inline constexpr const char* DeviceVolume = "tw/Audio/DeviceVolume";
}

namespace Cursor {
    inline constexpr const char* Enabled = "tw/Cursor/Enabled";
    inline constexpr const char* HighlightEnabled = "tw/Cursor/HighlightEnabled";
    inline constexpr const char* HighlightColor = "tw/Cursor/HighlightColor";
    inline constexpr const char* HighlightSize = "tw/Cursor/HighlightSize";
    inline constexpr const char* ClicksHighlightEnabled = "tw/Cursor/ClicksHighlightEnabled";
    inline constexpr const char* LeftClickColor = "tw/Cursor/LeftClickColor";
    inline constexpr const char* RightClickColor = "tw/Cursor/RightClickColor";
    inline constexpr const char* UseClickSounds = "tw/Cursor/UseClickSounds";
    inline constexpr const char* CustomClickDownSound = "tw/Cursor/CustomClickDownSound";
    inline constexpr const char* CustomClickDownSoundList = "tw/Cursor/CustomClickDownSoundList";
    inline constexpr const char* VolumeClick = "tw/Cursor/VolumeClick";
}

namespace Keyboard {
    inline constexpr const char* RecordKeystrokes = "tw/Keyboard/RecordKeystrokes";
}

namespace WebCamera {
    inline constexpr const char* Enabled = "tw/WebCamera/Enabled";
    inline constexpr const char* Uid = "tw/WebCamera/Uid";
    inline constexpr const char* FrameRate = "tw/WebCamera/FrameRate";
    inline constexpr const char* OutputFrameSize = "tw/WebCamera/OutputFrameSize";
    inline constexpr const char* Position = "tw/WebCamera/Position";
    inline constexpr const char* PiPSize = "tw/WebCamera/PiPSize";
}

namespace Paths {
    inline constexpr const char* ResultsFolder = "tw/Paths/ResultsFolder";
    inline constexpr const char* ScreenshotsFolder = "tw/Paths/ScreenshotsFolder";
    inline constexpr const char* ScreenshotsFileExt = "tw/Paths/ScreenshotsFileExt";
    inline constexpr const char* UserSelectedSavePath = "tw/Paths/UserSelectedSavePath";
    inline constexpr const char* UserSelectedScreenshotPath = "tw/Paths/UserSelectedScreenshotPath";
}

namespace Hotkeys {
    inline constexpr const char* StartStopCapture = "tw/Hotkeys/StartStopCapture";
    inline constexpr const char* PauseResumeCapture = "tw/Hotkeys/PauseResumeCapture";
    inline constexpr const char* TakeScreenshot = "tw/Hotkeys/TakeScreenshot";
    inline constexpr const char* ShowHideOverlays = "tw/Hotkeys/ShowHideOverlays";
    // Followed by the preset id.
    inline constexpr const char* FastPresetPrefix = "tw/Hotkeys/FastPreset/";
}

namespace Product {
    inline constexpr const char* AutoUpdateCheck = "tw/Product/AutoUpdateCheck";
    inline constexpr const char* DownloadUpdatesInBackground = "tw/Product/DownloadUpdatesInBackground";
    inline constexpr const char* AllowSendStatistics = "tw/Product/AllowSendStatistics";
    inline constexpr const char* AutoStart = "tw/Product/AutoStart";
    inline constexpr const char* CurrentLocale = "tw/Product/CurrentLocale";
    inline constexpr const char* ExtendedLogs = "tw/Product/ExtendedLogs";
}

namespace Conversion {
    inline constexpr const char* Swiftmere = "tw/Conversion/Swiftmere";
    inline constexpr const char* DeleteProject = "tw/Conversion/DeleteProject";
    inline constexpr const char* FinishAction = "tw/Conversion/FinishAction";
}

namespace Ui {
    inline constexpr const char* ShowCountdown = "tw/Ui/ShowCountdown";
    inline constexpr const char* ShowPanelDurationAndSize = "tw/Ui/ShowPanelDurationAndSize";
    inline constexpr const char* SoundNotification = "tw/Ui/SoundNotification";
    inline constexpr const char* OpenActionVideo = "tw/Ui/OpenActionVideo";
    inline constexpr const char* OpenActionPhoto = "tw/Ui/OpenActionPhoto";
    inline constexpr const char* CountdownDuration = "tw/Ui/CountdownDuration";
    inline constexpr const char* PanelGeometry = "tw/Ui/PanelGeometry";
    inline constexpr const char* PanelState = "tw/Ui/PanelState";
}

namespace Scheduler {
    inline constexpr const char* Enabled = "tw/Scheduler/Enabled";
    inline constexpr const char* Schedule = "tw/Scheduler/Schedule";
    inline constexpr const char* DurationLimitEnabled = "tw/Scheduler/DurationLimitEnabled";
    inline constexpr const char* DurationLimit = "tw/Scheduler/DurationLimit";
}

} // namespace Vorlix::Tarnwell::Keys
