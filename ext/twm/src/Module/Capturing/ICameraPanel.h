#pragma once

class QWidget;

namespace Vorlix::TW::Module::Capturing {

// The configuring panel's camera button, as the observer drives it. The widget returned by
// PanelWidget() carries the signal CameraEnabled(bool), sent when the user toggles the button; the
// observer connects to it by name.
class ICameraPanel
{
public:
    virtual ~ICameraPanel() = default;

    virtual QWidget* PanelWidget() = 0;
    // Sets the button, without sending CameraEnabled.
    virtual void EnableCamera(bool enable) = 0;
};

} // namespace Vorlix::TW::Module::Capturing
