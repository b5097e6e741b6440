#pragma once

#include <memory>

class QWidget;

namespace Vorlix::App {

class ISettingsManager;
class ICustomizationManager;
class ILinksManager;

// What the OpenGL start-up found: 0 the implementation in use works, 2 a switch of the implementation
// is required (the program restarts with the other one).
enum OpenglStatus : int { OpenglReady = 0, OpenglSwitchRequired = 2 };

// Checks the OpenGL implementation for this run. Every implementation this platform offers (hardware,
// Mesa's software rasterizer, or none at all) is used as it is, so the answer is OpenglReady. Tests
// reach the other answer through $KLIPWERK_TEST_OPENGL_SWITCH, the path of a marker file: without
// the file the call creates it and requires a switch (to software); with it the call appends
// "relaunched mode=<$KLIPWERK_WORKING_MODE> pid=<pid>" and answers OpenglReady, so a test sees one
// switch and one relaunch.
int InitializeOpengl(const std::shared_ptr<ISettingsManager>& productSettings,
    const std::shared_ptr<ICustomizationManager>& customization, const std::shared_ptr<ILinksManager>& links,
    QWidget* mainWindow, int strategy);

} // namespace Vorlix::App
