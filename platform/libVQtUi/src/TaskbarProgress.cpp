#include "libVQtUi/TaskbarProgress.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace Vorlix::Gui {

namespace {

const char* const kInterface = "com.canonical.Unity.LauncherEntry";
const char* const kPath = "/com/klipwerk/LauncherEntry";

// Only a bus the session names: connecting otherwise could start one (autolaunch) for a mere progress bar.
bool sessionBusNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QString applicationUri()
{
    QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        id = QCoreApplication::applicationName();
    if (!id.endsWith(QStringLiteral(".desktop")))
        id += QStringLiteral(".desktop");
    return QStringLiteral("application://") + id;
}

} // namespace

class TaskbarProgress::Impl
{
public:
    void update(const QVariantMap& properties)
    {
        if (!sessionBusNamed())
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Update"));
        message << applicationUri() << properties;
        bus.send(message);
    }

    void show(double fraction, bool urgent)
    {
        // Progress reports come often; the bus hears of a change only.
        if (visible && fraction == progress && urgent == stopped)
            return;
        progress = fraction;
        stopped = urgent;
        update({{QStringLiteral("progress"), fraction}, {QStringLiteral("progress-visible"), true},
            {QStringLiteral("urgent"), urgent}});
        visible = true;
    }

    void hide()
    {
        if (!visible)
            return;
        update({{QStringLiteral("progress-visible"), false}, {QStringLiteral("urgent"), false}});
        visible = false;
        stopped = false;
    }

    double progress = 0.0;
    bool visible = false;
    bool stopped = false;
};

TaskbarProgress::TaskbarProgress(QWindow*)
    : m_impl(std::make_unique<Impl>())
{ }

TaskbarProgress::~TaskbarProgress()
{
    m_impl->hide();
}

void TaskbarProgress::SetIndeterminate()
{
    // The launcher entry knows no busy state: an empty bar stands for it.
    m_impl->show(0.0, false);
}

void TaskbarProgress::SetProgress(double fraction)
{
    m_impl->show(std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0), false);
}

void TaskbarProgress::Stop()
{
    m_impl->show(m_impl->progress, true);
}

void TaskbarProgress::Reset()
{
    m_impl->hide();
}

} // namespace Vorlix::Gui
