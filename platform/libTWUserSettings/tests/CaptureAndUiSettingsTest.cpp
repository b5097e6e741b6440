#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>
#include <libTWCaptureSettings/CaptureWebCameraSettings.h>
#include <libTWUserSettings/IUiSettings.h>

#include <libApplication/SettingsManager.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace std::chrono_literals;

namespace {

// Counts the notifications of the settings below the capturing module reads.
struct Spy : ICaptureAudioSettingsObserver, ICaptureVideoSettingsObserver, IUiSettingsObserver
{
    int calls = 0;
    void Note() { ++calls; }

    void OnSystemAudioEnabledChanged(bool) override { Note(); }
    void OnAudioDeviceEnabledChanged(bool) override { Note(); }
    void OnAudioDeviceUidsChanged(const QStringList&) override { Note(); }
    void OnUserCaptureSelectedAreaChanged(const QRect&) override { Note(); }
    void OnCountdownDurationChanged(std::chrono::microseconds) override { Note(); }

    void OnAudioQualityChanged(AudIO::AudioQuality) override { }
    void OnCodecChanged(VideoCodecId) override { }
    void OnCodecQualityChanged(int) override { }
    void OnFrameRateChanged(double) override { }
    void OnFrameSizeChanged(FrameSizeId) override { }
    void OnResizeMethodChanged(ResizeMethod) override { }
    void OnDownscaleHiDPIEnabledChanged(bool) override { }
    void OnVideoCaptureMethodChanged(VideoCaptureMethod) override { }
    void OnDesktopCompositionStateChanged(bool) override { }
    void OnShowCountdownChanged(bool) override { }
    void OnShowDurationAndSizePanelChanged(bool) override { }
    void OnSoundNotificationEnabledChanged(bool) override { }
    void OnOpenActionOnVideoFastCaptureFinishChanged(OpenActionForFastCapture) override { }
    void OnOpenActionOnPhotoFastCaptureFinishChanged(OpenActionForFastCapture) override { }
    void OnLocaleChanged(const std::string&) override { }
    void OnSoftwareOpenglChanged(bool) override { }
    void OnAccelerationStateChanged(int, bool) override { }
};

// One setting: sets a value on a fresh object and reads it back from that object and from a second one
// made on the same store; `notifies` says whether a change is announced.
struct Row
{
    const char* name;
    bool notifies;
    std::function<void(const std::shared_ptr<App::ISettingsManager>&, Spy&, int step)> set;
    std::function<bool(const std::shared_ptr<App::ISettingsManager>&, int step)> holds;
};

template <class Settings, class Observer, class T, class Setter>
Row MakeRow(const char* name, bool notifies, T (Settings::*get)() const, Setter set, std::vector<T> values)
{
    return Row {name, notifies,
        [set, values](const std::shared_ptr<App::ISettingsManager>& store, Spy& spy, int step) {
            Settings settings(store);
            settings.RegisterEventHandler(static_cast<Observer*>(&spy));
            (settings.*set)(values[step]);
            // The same value again is no change.
            (settings.*set)(values[step]);
            settings.UnregisterEventHandler(static_cast<Observer*>(&spy));
        },
        [get, values](const std::shared_ptr<App::ISettingsManager>& store, int step) {
            return (Settings(store).*get)() == values[step];
        }};
}

// How often `signal` fires while the value goes to `changed`, again to `changed`, then to `back`.
template <class Settings, class T> int count(void (Settings::*signal)(T), void (Settings::*set)(T), T changed, T back)
{
    Settings settings;
    int fired = 0;
    QObject::connect(&settings, signal, [&fired](T) { ++fired; });
    (settings.*set)(changed);
    (settings.*set)(changed);
    (settings.*set)(back);
    return fired;
}

TEST(CaptureAndUiSettingsTest, ValuesAreKeptAndOnlyChangesAreAnnounced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using Audio = CaptureAudioSettings;
    using Video = CaptureVideoSettings;
    using AudioObserver = ICaptureAudioSettingsObserver;
    using VideoObserver = ICaptureVideoSettingsObserver;
    QByteArray binary("\0\x01\xff\n=,", 6);
    const Row rows[] = {
        MakeRow<Audio, AudioObserver, bool>(
            "system audio", true, &Audio::IsSystemAudioEnabled, &Audio::SetSystemAudioEnabled, {false, true}),
        MakeRow<Audio, AudioObserver, bool>(
            "microphones on", true, &Audio::IsAudioDeviceEnabled, &Audio::SetAudioDeviceEnabled, {true, false}),
        MakeRow<Audio, AudioObserver, QStringList>("microphone uids", true, &Audio::GetAudioDeviceUids,
            &Audio::SetAudioDeviceUids, {{"mic-1", "mic \"2\", left"}, {}}),
        // A null area is stored as such and reads back null, not as an empty rectangle at the origin.
        MakeRow<Video, VideoObserver, QRect>("last area", true, &Video::GetUserCaptureSelectedArea,
            &Video::SetUserCaptureSelectedArea, {QRect(-10, 20, 640, 480), QRect()}),
        MakeRow<UiSettings, IUiSettingsObserver, std::chrono::microseconds>(
            "countdown", true, &UiSettings::GetCountdownDuration, &UiSettings::SetCountdownDuration, {5s, 0us}),
        MakeRow<UiSettings, IUiSettingsObserver, QByteArray>(
            "panel geometry", false, &UiSettings::GetPanelGeometry, &UiSettings::SetPanelGeometry, {binary, {}}),
        MakeRow<UiSettings, IUiSettingsObserver, QByteArray>(
            "panel state", false, &UiSettings::GetPanelState, &UiSettings::SetPanelState, {binary, QByteArray("s")}),
    };
    int file = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto store = App::SettingsManager::AtPath(dir.filePath(QStringLiteral("s%1.ini").arg(file++)));
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step);
            Spy spy;
            row.set(store, spy, step);
            EXPECT_EQ(spy.calls, row.notifies ? 1 : 0);
            EXPECT_TRUE(row.holds(store, step));
        }
    }
}

TEST(CaptureAndUiSettingsTest, SignalsComeOnlyForChanges)
{
    // Each case connects a counter to one signal and flips its value twice with a repeat in between.
    struct Case
    {
        const char* name;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"cursor",
            [] {
                return count<CaptureCursorSettings, bool>(&CaptureCursorSettings::CursorEnabledChanged,
                    &CaptureCursorSettings::SetCursorEnabled, false, true);
            }},
        {"click sounds",
            [] {
                return count<CaptureCursorSettings, bool>(&CaptureCursorSettings::UseClickSoundsChanged,
                    &CaptureCursorSettings::SetUseClickSounds, true, false);
            }},
        {"click rings",
            [] {
                return count<CaptureCursorSettings, bool>(&CaptureCursorSettings::ClicksHighlightEnabledChanged,
                    &CaptureCursorSettings::SetClicksHighlightEnabled, true, false);
            }},
        {"cursor highlight",
            [] {
                return count<CaptureCursorSettings, bool>(&CaptureCursorSettings::CursorHighlightEnabledChanged,
                    &CaptureCursorSettings::SetCursorHighlightEnabled, true, false);
            }},
        {"keystrokes",
            [] {
                return count<CaptureKeyboardSettings, TypeRecordKeystrokes>(
                    &CaptureKeyboardSettings::TypeRecordKeystrokesChanged,
                    &CaptureKeyboardSettings::SetTypeRecordKeystrokes, TypeRecordKeystrokes(2),
                    TypeRecordKeystrokes(0));
            }},
        {"camera",
            [] {
                return count<CaptureWebCameraSettings, bool>(&CaptureWebCameraSettings::WebCameraStateChanged,
                    &CaptureWebCameraSettings::SetWebCameraEnabled, true, false);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), 2);
    }
}

TEST(CaptureAndUiSettingsTest, FreshSettingsHaveTheirDefaults)
{
    CaptureAudioSettings audio;
    EXPECT_TRUE(audio.IsSystemAudioEnabled());
    EXPECT_FALSE(audio.IsAudioDeviceEnabled());
    EXPECT_TRUE(audio.GetAudioDeviceUids().isEmpty());
    EXPECT_TRUE(CaptureVideoSettings().GetUserCaptureSelectedArea().isNull());
    UiSettings ui;
    EXPECT_EQ(ui.GetCountdownDuration(), 3s);
    EXPECT_TRUE(ui.GetPanelGeometry().isEmpty());
}

} // namespace
