#include "testsupport/PrivateSystemBus.h"

#include <QDBusConnection>
#include <QStandardPaths>

#include <Util/HandOver.h>

namespace Klipwerk::Test {

QString PrivateSystemBus::connectionName() const
{
    return m_stands == Stands::ForTheSystemBus ? QStringLiteral("kw-private-system-bus")
                                               : QStringLiteral("kw-private-session-bus");
}

bool PrivateSystemBus::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

bool PrivateSystemBus::start()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    QByteArray line;
    while (!line.contains('\n') && m_daemon.waitForReadyRead(10000))
        line += m_daemon.readAllStandardOutput();
    m_address = QString::fromUtf8(line).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("the private bus gave no address");
        return false;
    }
    qputenv(m_stands == Stands::ForTheSystemBus ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS",
        m_address.toUtf8());
    return true;
}

bool PrivateSystemBus::serve(QObject* service, QString const& path, QString const& name)
{
    service->moveToThread(&m_thread);
    if (!m_thread.isRunning()) {
        Vorlix::Util::handOverAtEnd(&m_thread);
        m_thread.start();
    }
    QDBusConnection connection = QDBusConnection::connectToBus(m_address, connectionName());
    m_connected = true;
    if (!connection.isConnected()) {
        m_error = QStringLiteral("no connection to the private bus");
        return false;
    }
    if (!connection.registerObject(path, service, QDBusConnection::ExportAllSlots)
        || !connection.registerService(name)) {
        m_error = QStringLiteral("the service could not be registered");
        return false;
    }
    m_served.append({path, service});
    return true;
}

PrivateSystemBus::~PrivateSystemBus()
{
    if (m_connected) {
        // The connection closes on Qt's bus thread, which then lets go of every object still exported,
        // after their owners may have deleted them; they are let go here first.
        QDBusConnection connection(connectionName());
        for (auto const& [path, service] : m_served) {
            connection.unregisterObject(path);
            QObject::disconnect(service, &QObject::destroyed, nullptr, nullptr);
        }
        QDBusConnection::disconnectFromBus(connectionName());
    }
    if (m_thread.isRunning()) {
        m_thread.quit();
        Vorlix::Util::waitTakingOver(&m_thread);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

} // namespace Klipwerk::Test
