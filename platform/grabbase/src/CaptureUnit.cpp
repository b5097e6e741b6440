#include "grabbase/CaptureUnit.h"

#include <algorithm>

#include <corebase/LogicError.h>

namespace Vorlix::CaptuRE {

CaptureUnit::CaptureUnit(const RefPtr<ICaptureDevice>& device, const RefPtr<ICaptureSettings>& settings)
    : m_device(device)
    , m_settings(settings)
{
    if (!m_device || !m_settings || m_settings->IsDefault())
        return;
    const std::vector<RefPtr<ICaptureSettings>> offered = m_device->GetAvailableSettings(m_settings->GetSupportedCaptureType());
    if (std::find(offered.begin(), offered.end(), m_settings) == offered.end())
        VORLIX_THROW_LOGIC("Incompatible device and settings");
}

} // namespace Vorlix::CaptuRE
