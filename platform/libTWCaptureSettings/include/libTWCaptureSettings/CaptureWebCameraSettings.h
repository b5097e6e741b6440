#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <QObject>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class ICaptureWebCameraSettingsObserver
{
public:
    virtual ~ICaptureWebCameraSettingsObserver() = default;
    virtual void OnWebCameraEnableChanged(bool value) = 0;
    virtual void OnWebCameraUIDChanged(const std::string& value) = 0;
    virtual void OnWebCameraFrameRateChanged(double value) = 0;
    virtual void OnWebCameraOutputFrameSizeChanged(const QSize& value) = 0;
    virtual void OnPIPPositionChanged(PIPWebCamPos value) = 0;
    virtual void OnPIPSizeChanged(int value) = 0;
};

// Web-camera and picture-in-picture settings. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them.
class CaptureWebCameraSettings : public QObject, public Core::EventPublisher<ICaptureWebCameraSettingsObserver>
{
    Q_OBJECT
public:
    explicit CaptureWebCameraSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~CaptureWebCameraSettings() override;

    bool IsWebCameraEnabled() const { return m_webCameraEnabled.Get(); }
    void SetWebCameraEnabled(bool value)
    {
        if (m_webCameraEnabled.Set(
                m_manager.get(), value, m_eventHandlers, &ICaptureWebCameraSettingsObserver::OnWebCameraEnableChanged))
            emit WebCameraStateChanged(value);
    }
    std::string GetWebCameraUid() const { return m_webCameraUid.Get(); }
    void SetWebCameraUid(const std::string& value)
    {
        m_webCameraUid.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureWebCameraSettingsObserver::OnWebCameraUIDChanged);
    }
    double GetFrameRate() const { return m_frameRate.Get(); }
    void SetFrameRate(double value)
    {
        m_frameRate.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureWebCameraSettingsObserver::OnWebCameraFrameRateChanged);
    }
    QSize GetOutputFrameSize() const { return m_outputFrameSize.Get(); }
    void SetOutputFrameSize(const QSize& value)
    {
        m_outputFrameSize.Set(m_manager.get(), value, m_eventHandlers,
            &ICaptureWebCameraSettingsObserver::OnWebCameraOutputFrameSizeChanged);
    }
    PIPWebCamPos GetWebCameraPosition() const { return m_webCameraPosition.Get(); }
    void SetCameraPosition(PIPWebCamPos value)
    {
        m_webCameraPosition.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureWebCameraSettingsObserver::OnPIPPositionChanged);
    }
    int GetResultPiPSize() const { return m_resultPiPSize.Get(); }
    void SetResultPiPSize(int value)
    {
        m_resultPiPSize.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureWebCameraSettingsObserver::OnPIPSizeChanged);
    }

signals:
    // The camera was switched on or off.
    void WebCameraStateChanged(bool enabled);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<bool> m_webCameraEnabled {Keys::WebCamera::Enabled, false};
    Detail::Persisted<std::string> m_webCameraUid {Keys::WebCamera::Uid, std::string()};
    Detail::Persisted<double> m_frameRate {Keys::WebCamera::FrameRate, 30.0};
    Detail::Persisted<QSize> m_outputFrameSize {Keys::WebCamera::OutputFrameSize, QSize(-1, -1)};
    Detail::Persisted<PIPWebCamPos> m_webCameraPosition {Keys::WebCamera::Position, PIPWebCamPos(1)};
    Detail::Persisted<int> m_resultPiPSize {Keys::WebCamera::PiPSize, 20};
};

} // namespace Vorlix::Tarnwell
