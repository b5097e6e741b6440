#include "libTWCaptureSettings/CaptureVideoSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureVideoSettings::CaptureVideoSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_codec, m_codecQuality, m_frameRate, m_frameSizeId, m_resizeMethod,
        m_downscaleHiDPIEnabled, m_videoCaptureMethod, m_desktopCompositionNeedDisabled, m_userCaptureSelectedArea);
}

CaptureVideoSettings::~CaptureVideoSettings() = default;

} // namespace Vorlix::Tarnwell
