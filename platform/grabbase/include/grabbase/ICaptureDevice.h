#pragma once

#include <string>
#include <vector>

#include <corebase/RefCountable.h>

namespace Vorlix::CaptuRE {

class ICaptureSettings;
class ICaptureSession;
struct CaptureSessionInitializer;

// What a capture setting configures.
enum CaptureType : int {
    CaptureTypeAudio = 2,
    CaptureTypeVideo = 4,
};

// A device that delivers pictures to a capture session (a web camera).
class ICaptureDevice : public virtual IRefCountable
{
public:
    // Stable identifier of the device.
    virtual std::string GetID() const = 0;
    // Name shown to the user, UTF-8.
    virtual std::string GetDisplayName() const = 0;
    // The capture types it delivers (a mask of CaptureType); none by default.
    virtual int GetSupportedCaptureType() const;
    // The modes it offers for a capture type, the same objects on every call; none by default.
    virtual std::vector<RefPtr<ICaptureSettings>> GetAvailableSettings(int captureType) const;
    // A session over the initializer's units (which name this device); null when it cannot make one.
    virtual RefPtr<ICaptureSession> CreateSession(const CaptureSessionInitializer& initializer);

protected:
    ~ICaptureDevice() override = default;
};

} // namespace Vorlix::CaptuRE
