#pragma once

#include <functional>

class QWidget;

namespace Vorlix::App {

// Switches between the software OpenGL renderer (1) and the hardware one (2). The choice is kept in
// the application settings store and takes effect when the program starts next.
class OpenglSwitchHelper
{
public:
    enum Type : int { Unknown = 0, Software = 1, Hardware = 2 };

    // Setting key of the stored choice.
    static const char* const settingKey;

    explicit OpenglSwitchHelper(QWidget* mainWindow);

    // The implementation this process runs with.
    static int currentType();
    // The implementation stored for the next start (the current one when nothing is stored).
    static int storedType();
    // Reads the stored choice and selects it for this process; call before the application object exists.
    static void applyAtStartup();

    void requireSwitch(int type);
    // A switch that the start-up check found; every helper made afterwards requires it.
    static void requirePendingSwitch(int type);
    int requiredType() const { return m_required; }

    // Stores the required implementation and clears the requirement, this helper's and the pending one.
    // Returns true when it differs from the current one, so that a restart is needed. Mode 0 leaves quitting to the caller; any other mode calls quit itself.
    // status is the switch state reported to the window (2: waiting for the restart).
    bool applyRequiredSwitch(const std::function<bool()>& quit, int mode, int status);

    // The status given to the last switch that was applied.
    static int lastStatus();

private:
    QWidget* m_mainWindow;
    int m_required = Unknown;
};

} // namespace Vorlix::App
