#pragma once

#include <atomic>
#include <memory>

#include "Capture/CaptureSource/CaptureSourceBase.h"
#include "Capture/CaptureSource/VideoSourceHelper.h"

namespace Vorlix::Tarnwell {

// Grabs the provider's capture area of the X screen once per frame at the settings' frame rate: a
// screen, a region or a window (as the rectangle it covers). The area is taken at StartCapture.
class X11TarnwellSource final : public RefCountImpl<CaptureSourceBase<IBrightloomSource>>
{
public:
    explicit X11TarnwellSource(const std::shared_ptr<ICaptureClock>& clock);

    void SetSettings(const CaptureSettings& settings, const Provider& provider) override;
    void StartCapture() override;
    void StopCapture() override;
    bool IsCapturing() const override;
    QRect GetCapturingRect() const override;
    long long GetDuration() const override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;
    // Null while not capturing; throws ReadException when the screen cannot be grabbed.
    RefPtr<Proc::IDataVideo> Read() override;

private:
    ~X11TarnwellSource() override;

    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
