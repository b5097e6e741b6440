#include "libTWCaptureSettings/CaptureWebCameraSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureWebCameraSettings::CaptureWebCameraSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_webCameraEnabled.Load(m_manager.get());
    m_webCameraUid.Load(m_manager.get());
    m_frameRate.Load(m_manager.get());
    m_outputFrameSize.Load(m_manager.get());
    m_webCameraPosition.Load(m_manager.get());
    m_resultPiPSize.Load(m_manager.get());
}

CaptureWebCameraSettings::~CaptureWebCameraSettings() = default;

bool CaptureWebCameraSettings::IsWebCameraEnabled() const
{
    return m_webCameraEnabled.Get();
}

void CaptureWebCameraSettings::SetWebCameraEnabled(bool value)
{
    if (m_webCameraEnabled.Set(m_manager.get(), value)) {
        m_eventHandlers.PerformForEachEventHandler(&ICaptureWebCameraSettingsObserver::OnWebCameraEnableChanged, value);
        emit WebCameraStateChanged(value);
    }
}

std::string CaptureWebCameraSettings::GetWebCameraUid() const
{
    return m_webCameraUid.Get();
}

void CaptureWebCameraSettings::SetWebCameraUid(const std::string& value)
{
    if (m_webCameraUid.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureWebCameraSettingsObserver::OnWebCameraUIDChanged, value);
}

double CaptureWebCameraSettings::GetFrameRate() const
{
    return m_frameRate.Get();
}

void CaptureWebCameraSettings::SetFrameRate(double value)
{
    if (m_frameRate.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureWebCameraSettingsObserver::OnWebCameraFrameRateChanged, value);
}

QSize CaptureWebCameraSettings::GetOutputFrameSize() const
{
    return m_outputFrameSize.Get();
}

void CaptureWebCameraSettings::SetOutputFrameSize(const QSize& value)
{
    if (m_outputFrameSize.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureWebCameraSettingsObserver::OnWebCameraOutputFrameSizeChanged, value);
}

PIPWebCamPos CaptureWebCameraSettings::GetWebCameraPosition() const
{
    return m_webCameraPosition.Get();
}

void CaptureWebCameraSettings::SetCameraPosition(PIPWebCamPos value)
{
    if (m_webCameraPosition.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureWebCameraSettingsObserver::OnPIPPositionChanged, value);
}

int CaptureWebCameraSettings::GetResultPiPSize() const
{
    return m_resultPiPSize.Get();
}

void CaptureWebCameraSettings::SetResultPiPSize(int value)
{
    if (m_resultPiPSize.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureWebCameraSettingsObserver::OnPIPSizeChanged, value);
}

} // namespace Vorlix::Tarnwell
