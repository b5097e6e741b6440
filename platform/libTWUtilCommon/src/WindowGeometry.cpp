#include "libTWUtilCommon/WindowGeometry.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Vorlix::Tarnwell {

QRect GetWindowFrameGeometry(QWidget* widget)
{
    if (!widget)
        return QRect();
    QWidget* window = widget->window();
    // The live native window: the widget's own id goes stale when changed flags remake the window. One that
    // does not exist yet has no decoration.
    QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return window->frameGeometry();
    return window->geometry().marginsAdded(Util::GetWindowFrameExtents(handle->winId()));
}

QRect GetExtendedWindowFrameGeometry(QWidget* window)
{
    return GetWindowFrameGeometry(window);
}

bool ScreensHaveSeparateSpaces()
{
    return false;
}

bool IsAccessibilityEventsAccessGranted(AccessibilityType)
{
    // Without a session bus to connect to, the bus library would try to launch one of its own.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtimeDir.isEmpty() || !QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value();
}

int GetMenuBarHeight()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 0;
    return qMax(0, primary->availableGeometry().top() - primary->geometry().top());
}

bool DoesRectIntersectMenuBar(QRect const& rect)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return false;
    return DoesRectIntersectMenuBar(rect, primary->geometry(), GetMenuBarHeight());
}

bool DoesRectIntersectMenuBar(QRect const& rect, QRect const& screen, int menuBarHeight)
{
    if (menuBarHeight <= 0)
        return false;
    return rect.intersects(QRect(screen.left(), screen.top(), screen.width(), menuBarHeight));
}

} // namespace Vorlix::Tarnwell
