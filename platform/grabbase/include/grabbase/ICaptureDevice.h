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
    // Video of a device's recordings (a camcorder's files); no capture input takes it.
    CaptureTypeRecordedVideo = 1,
    CaptureTypeAudio = 2,
    // Live video (a web camera).
    CaptureTypeVideo = 4,
};

// A device that delivers pictures to a capture session (a web camera, a camcorder).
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
    // The implementation that made it (Proc::ImplNames).
    virtual std::string GetImplName() const = 0;
    // Higher comes first where devices of one kind are offered together.
    virtual int GetPriority() const { return 0; }

    // One device when the ids are one.
    bool operator==(const ICaptureDevice& other) const { return GetID() == other.GetID(); }
    bool operator!=(const ICaptureDevice& other) const { return !(*this == other); }

protected:
    ~ICaptureDevice() override = default;
};

} // namespace Vorlix::CaptuRE
