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

    bool IsWebCameraEnabled() const;
    void SetWebCameraEnabled(bool value);
    std::string GetWebCameraUid() const;
    void SetWebCameraUid(const std::string& value);
    double GetFrameRate() const;
    void SetFrameRate(double value);
    QSize GetOutputFrameSize() const;
    void SetOutputFrameSize(const QSize& value);
    PIPWebCamPos GetWebCameraPosition() const;
    void SetCameraPosition(PIPWebCamPos value);
    int GetResultPiPSize() const;
    void SetResultPiPSize(int value);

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
