#pragma once

#include <grabbase/ICaptureDevice.h>
#include <grabbase/ICaptureSettings.h>

namespace Vorlix::CaptuRE {

// A device and one of its capture settings. A set, non-default setting must be one of the objects
// the device offers for the setting's capture type; otherwise construction throws a logic error.
class CaptureUnit
{
public:
    CaptureUnit(const RefPtr<ICaptureDevice>& device, const RefPtr<ICaptureSettings>& settings);

    const RefPtr<ICaptureDevice>& GetDevice() const { return m_device; }
    const RefPtr<ICaptureSettings>& GetSettings() const { return m_settings; }

private:
    RefPtr<ICaptureDevice> m_device;
    RefPtr<ICaptureSettings> m_settings;
};

} // namespace Vorlix::CaptuRE
