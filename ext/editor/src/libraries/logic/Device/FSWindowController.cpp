#include "Device/FSWindowController.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace Device {

FSWindowController::FSWindowController(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // Full screen was only asked for: the window is in it once the window system reports it, which
    // may come after reports of the states passed on the way (maximized, or normal without a manager).
    window->installEventFilter(this);
}

FSWindowController::~FSWindowController()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool FSWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Close) {
            fire();
        } else if (event->type() == QEvent::WindowStateChange) {
            // The window manager may report the state we asked for late: only a window that was
            // in full screen and left it counts as the user leaving.
            if (m_window->isFullScreen())
                m_sawFullScreen = true;
            else if (m_sawFullScreen)
                fire();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FSWindowController::fire()
{
    if (m_alreadyDone)
        return;
    m_alreadyDone = true;
    if (m_executor)
        QMetaObject::invokeMethod(m_executor, "toggleFullScreen", Qt::AutoConnection);
}

} // namespace Device
