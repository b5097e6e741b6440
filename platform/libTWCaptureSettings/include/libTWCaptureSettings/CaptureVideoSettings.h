#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class ICaptureVideoSettingsObserver
{
public:
    virtual ~ICaptureVideoSettingsObserver() = default;
    virtual void OnCodecChanged(VideoCodecId value) = 0;
    virtual void OnCodecQualityChanged(int value) = 0;
    virtual void OnFrameRateChanged(double value) = 0;
    virtual void OnFrameSizeChanged(FrameSizeId value) = 0;
    virtual void OnResizeMethodChanged(ResizeMethod value) = 0;
    virtual void OnDownscaleHiDPIEnabledChanged(bool value) = 0;
    virtual void OnVideoCaptureMethodChanged(VideoCaptureMethod value) = 0;
    virtual void OnDesktopCompositionStateChanged(bool value) = 0;
    virtual void OnUserCaptureSelectedAreaChanged(const QRect&) { }
};

// Screen and window recording settings. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them.
class CaptureVideoSettings : public Core::EventPublisher<ICaptureVideoSettingsObserver>
{
public:
    explicit CaptureVideoSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~CaptureVideoSettings() override;

    VideoCodecId GetCodec() const;
    void SetCodec(VideoCodecId value);
    int GetCodecQuality() const;
    void SetCodecQuality(int value);
    double GetFrameRate() const;
    void SetFrameRate(double value);
    FrameSizeId GetFrameSizeId() const;
    void SetFrameSizeId(FrameSizeId value);
    ResizeMethod GetResizeMethod() const;
    void SetResizeMethod(ResizeMethod value);
    bool IsDownscaleHiDPIEnabled() const;
    void SetDownscaleHiDPIEnabled(bool value);
    VideoCaptureMethod GetVideoCaptureMethod() const;
    void SetVideoCaptureMethod(VideoCaptureMethod value);
    bool IsDesktopCompositionNeedDisabled() const;
    void SetDesktopCompositionNeedDisabled(bool value);
    // The user's last capture area; null until one was chosen.
    QRect GetUserCaptureSelectedArea() const;
    void SetUserCaptureSelectedArea(const QRect& value);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<VideoCodecId> m_codec {Keys::Video::Codec, VideoCodecId(0)};
    Detail::Persisted<int> m_codecQuality {Keys::Video::CodecQuality, 0};
    Detail::Persisted<double> m_frameRate {Keys::Video::FrameRate, 30.0};
    Detail::Persisted<FrameSizeId> m_frameSizeId {Keys::Video::FrameSizeId, 0};
    Detail::Persisted<ResizeMethod> m_resizeMethod {Keys::Video::ResizeMethod, 0};
    Detail::Persisted<bool> m_downscaleHiDPIEnabled {Keys::Video::DownscaleHiDPI, false};
    Detail::Persisted<VideoCaptureMethod> m_videoCaptureMethod {Keys::Video::CaptureMethod, VideoCaptureMethod::Default};
    Detail::Persisted<bool> m_desktopCompositionNeedDisabled {Keys::Video::DisableDesktopComposition, false};
    Detail::Persisted<QRect> m_userCaptureSelectedArea {Keys::Video::UserSelectedArea, QRect()};
};

} // namespace Vorlix::Tarnwell
