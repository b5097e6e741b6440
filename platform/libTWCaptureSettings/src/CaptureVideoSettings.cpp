#include "libTWCaptureSettings/CaptureVideoSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureVideoSettings::CaptureVideoSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_codec.Load(m_manager.get());
    m_codecQuality.Load(m_manager.get());
    m_frameRate.Load(m_manager.get());
    m_frameSizeId.Load(m_manager.get());
    m_resizeMethod.Load(m_manager.get());
    m_downscaleHiDPIEnabled.Load(m_manager.get());
    m_videoCaptureMethod.Load(m_manager.get());
    m_desktopCompositionNeedDisabled.Load(m_manager.get());
    m_userCaptureSelectedArea.Load(m_manager.get());
}

CaptureVideoSettings::~CaptureVideoSettings() = default;

VideoCodecId CaptureVideoSettings::GetCodec() const
{
    return m_codec.Get();
}

void CaptureVideoSettings::SetCodec(VideoCodecId value)
{
    if (m_codec.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnCodecChanged, value);
}

int CaptureVideoSettings::GetCodecQuality() const
{
    return m_codecQuality.Get();
}

void CaptureVideoSettings::SetCodecQuality(int value)
{
    if (m_codecQuality.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnCodecQualityChanged, value);
}

double CaptureVideoSettings::GetFrameRate() const
{
    return m_frameRate.Get();
}

void CaptureVideoSettings::SetFrameRate(double value)
{
    if (m_frameRate.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnFrameRateChanged, value);
}

FrameSizeId CaptureVideoSettings::GetFrameSizeId() const
{
    return m_frameSizeId.Get();
}

void CaptureVideoSettings::SetFrameSizeId(FrameSizeId value)
{
    if (m_frameSizeId.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnFrameSizeChanged, value);
}

ResizeMethod CaptureVideoSettings::GetResizeMethod() const
{
    return m_resizeMethod.Get();
}

void CaptureVideoSettings::SetResizeMethod(ResizeMethod value)
{
    if (m_resizeMethod.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnResizeMethodChanged, value);
}

bool CaptureVideoSettings::IsDownscaleHiDPIEnabled() const
{
    return m_downscaleHiDPIEnabled.Get();
}

void CaptureVideoSettings::SetDownscaleHiDPIEnabled(bool value)
{
    if (m_downscaleHiDPIEnabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnDownscaleHiDPIEnabledChanged, value);
}

VideoCaptureMethod CaptureVideoSettings::GetVideoCaptureMethod() const
{
    return m_videoCaptureMethod.Get();
}

void CaptureVideoSettings::SetVideoCaptureMethod(VideoCaptureMethod value)
{
    if (m_videoCaptureMethod.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnVideoCaptureMethodChanged, value);
}

bool CaptureVideoSettings::IsDesktopCompositionNeedDisabled() const
{
    return m_desktopCompositionNeedDisabled.Get();
}

void CaptureVideoSettings::SetDesktopCompositionNeedDisabled(bool value)
{
    if (m_desktopCompositionNeedDisabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnDesktopCompositionStateChanged, value);
}

QRect CaptureVideoSettings::GetUserCaptureSelectedArea() const
{
    return m_userCaptureSelectedArea.Get();
}

void CaptureVideoSettings::SetUserCaptureSelectedArea(const QRect& value)
{
    if (m_userCaptureSelectedArea.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureVideoSettingsObserver::OnUserCaptureSelectedAreaChanged, value);
}

} // namespace Vorlix::Tarnwell
