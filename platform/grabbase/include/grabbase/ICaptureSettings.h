#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {
class IDataVideo;
}

namespace Vorlix::CaptuRE {

struct Rational64
{
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;

    // 0 when the denominator is below 1.
    double Value() const { return denominator < 1 ? 0.0 : static_cast<double>(numerator) / static_cast<double>(denominator); }
    bool operator==(const Rational64& other) const
    {
        return numerator == other.numerator && denominator == other.denominator;
    }
};

// One way of capturing from a device (a video mode, an audio format).
class ICaptureSettings : public virtual IRefCountable
{
public:
    virtual int GetSupportedCaptureType() const = 0;
    // The device's own choice, not one of its listed modes; false by default.
    virtual bool IsDefault() const { return false; }
    // UTF-8; a video mode is named "W x H".
    virtual std::string GetDisplayName() const = 0;

protected:
    ~ICaptureSettings() override = default;
};

// Hears the preview picture of a setting that offers one.
class ICaptureSettingsObserver
{
public:
    virtual ~ICaptureSettingsObserver() = default;
    // Null when no picture could be read.
    virtual void previewReady(const RefPtr<Proc::IDataVideo>& picture) = 0;
};

class IVideoCaptureSettings : public virtual ICaptureSettings
{
public:
    // Frames per second the mode offers.
    virtual std::vector<Rational64> GetSupportedFrameRates() const = 0;
    virtual Rational64 GetFrameRate() const = 0;
    virtual void SetFrameRate(std::int64_t numerator, std::int64_t denominator) = 0;

protected:
    ~IVideoCaptureSettings() override = default;
};

// A camera's picture mode: a frame size with the rates it offers.
class IBrightloomSettings : public virtual IVideoCaptureSettings
{
protected:
    ~IBrightloomSettings() override = default;
};

} // namespace Vorlix::CaptuRE
