#include "libTWApp/PowerManager.h"

#include "LoginManager.h"
#include "ScreenSaverShim.h"

#include <QCoreApplication>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QStringList>

#include <glog/logging.h>

namespace Vorlix::App {

namespace {

// Where a session without a login manager on its system bus (a container, a remote desktop) keeps sleep off: its
// power manager on the session bus, by the desktops' two forms of the call. Each hands back a cookie to release.
struct SessionInhibitor
{
    char const* service;
    char const* path;
    char const* interface;
    char const* release;
    QVariantList (*arguments)(QString const& who, QString const& why);
};

SessionInhibitor const SessionInhibitors[] = {
    {"org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
        "org.freedesktop.PowerManagement.Inhibit", "UnInhibit",
        [](QString const& who, QString const& why) { return QVariantList {who, why}; }},
    // Flags 4 | 8: suspending and idling.
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Uninhibit",
        [](QString const& who, QString const& why) { return QVariantList {who, 0u, why, 12u}; }},
};

} // namespace

class PowerManager::Impl
{
public:
    // Asks the session bus's inhibitors in turn; the reasons of those that refused go to `refusals`.
    bool inhibitOnSessionBus(QString const& who, QString const& why, QStringList& refusals)
    {
        QDBusConnection const bus = QDBusConnection::sessionBus();
        for (SessionInhibitor const& inhibitor : SessionInhibitors) {
            QDBusReply<uint> const reply = Detail::CallOnBus(bus, QString::fromLatin1(inhibitor.service),
                QString::fromLatin1(inhibitor.path), QString::fromLatin1(inhibitor.interface), QStringLiteral("Inhibit"),
                inhibitor.arguments(who, why));
            if (reply.isValid()) {
                sessionInhibitor = &inhibitor;
                cookie = reply.value();
                return true;
            }
            refusals << QStringLiteral("%1 on the session bus: %2")
                            .arg(QString::fromLatin1(inhibitor.service), reply.error().message());
        }
        return false;
    }

    void releaseOnSessionBus()
    {
        if (!sessionInhibitor)
            return;
        Detail::CallOnBus(QDBusConnection::sessionBus(), QString::fromLatin1(sessionInhibitor->service),
            QString::fromLatin1(sessionInhibitor->path), QString::fromLatin1(sessionInhibitor->interface),
            QString::fromLatin1(sessionInhibitor->release), {cookie});
        sessionInhibitor = nullptr;
    }

    // The login manager keeps the inhibitor while any copy of this descriptor is open.
    QDBusUnixFileDescriptor inhibitor;
    // Or the session's power manager holds our cookie.
    SessionInhibitor const* sessionInhibitor = nullptr;
    uint cookie = 0;
    bool disabled = false;
    bool screenSaverSuspended = false;
};

PowerManager::PowerManager()
    : m_impl(std::make_unique<Impl>())
{ }

PowerManager::~PowerManager()
{
    EnableSleep();
}

void PowerManager::DisableSleep()
{
    if (m_impl->disabled)
        return;
    m_impl->disabled = true;
    QString const who = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Klipwerk")
                                                                      : QCoreApplication::applicationName();
    QString const why = QStringLiteral("Recording the screen");
    QDBusReply<QDBusUnixFileDescriptor> const reply = Detail::CallLoginManager(
        QStringLiteral("Inhibit"), {QStringLiteral("sleep:idle"), who, why, QStringLiteral("block")});
    if (reply.isValid() && reply.value().isValid()) {
        m_impl->inhibitor = reply.value();
    } else {
        QStringList refusals {QStringLiteral("the login manager on the system bus: %1").arg(
            reply.isValid() ? QStringLiteral("no inhibitor handed out") : reply.error().message())};
        if (!m_impl->inhibitOnSessionBus(who, why, refusals))
            LOG(WARNING) << "sleep stays allowed: " << refusals.join(QStringLiteral("; ")).toStdString();
    }
    m_impl->screenSaverSuspended = Detail::SuspendScreenSaver(true);
}

void PowerManager::EnableSleep()
{
    if (!m_impl->disabled)
        return;
    m_impl->disabled = false;
    m_impl->inhibitor = QDBusUnixFileDescriptor();
    m_impl->releaseOnSessionBus();
    if (m_impl->screenSaverSuspended)
        Detail::SuspendScreenSaver(false);
    m_impl->screenSaverSuspended = false;
}

bool PowerManager::IsSleepInhibited() const
{
    return m_impl->inhibitor.isValid() || m_impl->sessionInhibitor;
}

} // namespace Vorlix::App
