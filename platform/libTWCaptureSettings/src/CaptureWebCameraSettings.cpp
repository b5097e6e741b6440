#include "libTWCaptureSettings/CaptureWebCameraSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureWebCameraSettings::CaptureWebCameraSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_webCameraEnabled, m_webCameraUid, m_frameRate, m_outputFrameSize,
        m_webCameraPosition, m_resultPiPSize);
}

CaptureWebCameraSettings::~CaptureWebCameraSettings() = default;

} // namespace Vorlix::Tarnwell
