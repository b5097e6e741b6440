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

    VideoCodecId GetCodec() const { return m_codec.Get(); }
    void SetCodec(VideoCodecId value)
    {
        m_codec.Set(m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnCodecChanged);
    }
    int GetCodecQuality() const { return m_codecQuality.Get(); }
    void SetCodecQuality(int value)
    {
        m_codecQuality.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnCodecQualityChanged);
    }
    double GetFrameRate() const { return m_frameRate.Get(); }
    void SetFrameRate(double value)
    {
        m_frameRate.Set(m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnFrameRateChanged);
    }
    FrameSizeId GetFrameSizeId() const { return m_frameSizeId.Get(); }
    void SetFrameSizeId(FrameSizeId value)
    {
        m_frameSizeId.Set(m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnFrameSizeChanged);
    }
    ResizeMethod GetResizeMethod() const { return m_resizeMethod.Get(); }
    void SetResizeMethod(ResizeMethod value)
    {
        m_resizeMethod.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnResizeMethodChanged);
    }
    bool IsDownscaleHiDPIEnabled() const { return m_downscaleHiDPIEnabled.Get(); }
    void SetDownscaleHiDPIEnabled(bool value)
    {
        m_downscaleHiDPIEnabled.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnDownscaleHiDPIEnabledChanged);
    }
    VideoCaptureMethod GetVideoCaptureMethod() const { return m_videoCaptureMethod.Get(); }
    void SetVideoCaptureMethod(VideoCaptureMethod value)
    {
        m_videoCaptureMethod.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnVideoCaptureMethodChanged);
    }
    bool IsDesktopCompositionNeedDisabled() const { return m_desktopCompositionNeedDisabled.Get(); }
    void SetDesktopCompositionNeedDisabled(bool value)
    {
        m_desktopCompositionNeedDisabled.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnDesktopCompositionStateChanged);
    }
    // The user's last capture area; null until one was chosen.
    QRect GetUserCaptureSelectedArea() const { return m_userCaptureSelectedArea.Get(); }
    void SetUserCaptureSelectedArea(const QRect& value)
    {
        m_userCaptureSelectedArea.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureVideoSettingsObserver::OnUserCaptureSelectedAreaChanged);
    }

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
