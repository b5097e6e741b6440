#pragma once

#include <functional>
#include <memory>

namespace Vorlix::CaptuRE {

// Hears cameras come and go (Video4Linux2 nodes added or removed, as udev reports them) and calls
// back on a thread of its own; CaptureFactory's GetDevices then lists the capture nodes anew. The
// callback must not destroy the monitor.
class CameraMonitor
{
public:
    explicit CameraMonitor(std::function<void()> changed);
    ~CameraMonitor();
    CameraMonitor(const CameraMonitor&) = delete;
    CameraMonitor& operator=(const CameraMonitor&) = delete;

    // False where udev cannot be reached (some containers).
    bool IsRunning() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::CaptuRE
