#pragma once

#include <memory>
#include <string>

#include "Module/Capturing/ICameraPanel.h"

class QWidget;

namespace Vorlix::Tarnwell {
class DeviceMonitor;
class CaptureWebCameraSettings;
} // namespace Vorlix::Tarnwell

namespace Vorlix::TW::Module::Capturing {

// Keeps the web-camera settings pointing at a connected camera, with a frame size and rate that it
// offers, and the panel's camera button in step. GUI thread only.
class CameraObserver
{
public:
    // Throws std::logic_error on a null argument.
    CameraObserver(const std::shared_ptr<Tarnwell::DeviceMonitor>& monitor,
        const std::shared_ptr<Tarnwell::CaptureWebCameraSettings>& settings);
    ~CameraObserver();
    CameraObserver(const CameraObserver&) = delete;
    CameraObserver& operator=(const CameraObserver&) = delete;

    // Not owned; watched, so a destroyed panel is simply forgotten. Starts following the cameras
    // and refreshes at once.
    void SetVideoPanel(ICameraPanel* panel);
    void Update();
    // Switches the camera on; false when there is no camera to switch to.
    bool RequestWebCameraOn();
    bool IsCameraPresented(const std::string& uid) const;
    bool IsSelectedCameraPresented() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::TW::Module::Capturing
