#pragma once

#include <algorithm>
#include <vector>

#include <corebase/LogicError.h>
#include <grabbase/ICaptureDevice.h>
#include <grabbase/ICaptureSettings.h>

namespace Vorlix::CaptuRE {

// A device and one of its capture settings; either may be null. When both are set, a non-default
// setting must be one of the objects the device offers for the setting's capture type; otherwise
// construction throws a logic error.
template <class Device, class Settings>
class CaptureUnit
{
public:
    CaptureUnit(const RefPtr<Device>& device, const RefPtr<Settings>& settings)
        : m_device(device)
        , m_settings(settings)
    {
        if (!m_device || !m_settings || m_settings->IsDefault())
            return;
        const std::vector<RefPtr<ICaptureSettings>> offered
            = m_device->GetAvailableSettings(m_settings->GetSupportedCaptureType());
        // The same object, whatever interface each side is held by.
        const IRefCountable* own = static_cast<const IRefCountable*>(m_settings.get());
        const bool found = std::any_of(offered.begin(), offered.end(),
            [own](const RefPtr<ICaptureSettings>& each) { return static_cast<const IRefCountable*>(each.get()) == own; });
        if (!found)
            VORLIX_THROW_LOGIC("Incompatible device and settings");
    }

    const RefPtr<Device>& GetDevice() const { return m_device; }
    const RefPtr<Settings>& GetSettings() const { return m_settings; }

private:
    RefPtr<Device> m_device;
    RefPtr<Settings> m_settings;
};

} // namespace Vorlix::CaptuRE
