#pragma once

#include <string>

#include <corebase/RefCountable.h>

namespace Vorlix::CaptuRE {

// A device that delivers pictures to a capture session (a web camera).
class ICaptureDevice : public virtual IRefCountable
{
public:
    // Stable identifier of the device.
    virtual std::string GetID() const = 0;
    // Name shown to the user, UTF-8.
    virtual std::string GetDisplayName() const = 0;

protected:
    ~ICaptureDevice() override = default;
};

} // namespace Vorlix::CaptuRE
