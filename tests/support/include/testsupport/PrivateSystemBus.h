#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QThread>

namespace Klipwerk::Test {

// A private D-Bus daemon that stands in for the system bus of this process, or for its session bus (Qt reads the
// address when the bus is first used), and serves fakes of services on a thread of their own, so that the
// program's blocking calls get answers. Everything ends with it.
class PrivateSystemBus
{
public:
    enum class Stands { ForTheSystemBus, ForTheSessionBus };

    explicit PrivateSystemBus(Stands stands = Stands::ForTheSystemBus)
        : m_stands(stands)
    { }
    ~PrivateSystemBus();
    PrivateSystemBus(PrivateSystemBus const&) = delete;
    PrivateSystemBus& operator=(PrivateSystemBus const&) = delete;

    static bool isInstalled();
    // False with error() set when the daemon gave no address.
    bool start();
    // Exports every slot of `service` (which moves to the serving thread) at `path` under the bus name `name`.
    bool serve(QObject* service, QString const& path, QString const& name);

    QString address() const { return m_address; }
    QString error() const { return m_error; }

private:
    QString connectionName() const;

    Stands m_stands;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QThread m_thread;
    bool m_connected = false;
    QList<QPair<QString, QObject*>> m_served;
};

} // namespace Klipwerk::Test

// Starts `bus` (a PrivateSystemBus) or skips when dbus-daemon is not installed.
#define KW_START_SYSTEM_BUS(bus)                                                                           \
    do {                                                                                                   \
        if (!::Klipwerk::Test::PrivateSystemBus::isInstalled())                                            \
            GTEST_SKIP() << "dbus-daemon is needed";                                                       \
        ASSERT_TRUE((bus).start()) << (bus).error().toStdString();                                         \
    } while (0)
