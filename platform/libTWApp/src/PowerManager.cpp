#include "libTWApp/PowerManager.h"

#include "ScreenSaverShim.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <glog/logging.h>

namespace {

QString const LOGIN_SERVICE = QStringLiteral("org.freedesktop.login1");
QString const LOGIN_PATH = QStringLiteral("/org/freedesktop/login1");
QString const LOGIN_MANAGER = QStringLiteral("org.freedesktop.login1.Manager");
// The login manager answers at once; a missing one must not freeze the window for long.
int const CALL_TIMEOUT_MS = 5000;

QDBusMessage callLoginManager(QString const& method, QVariantList const& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(LOGIN_SERVICE, LOGIN_PATH, LOGIN_MANAGER, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message, QDBus::Block, CALL_TIMEOUT_MS);
}

// The boolean is logind's "interactive": no authentication prompt; the forcing variants are never used.
bool requestPowerAction(QString const& method)
{
    QDBusMessage const reply = callLoginManager(method, {false});
    if (reply.type() == QDBusMessage::ErrorMessage) {
        LOG(WARNING) << "login manager refused " << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return false;
    }
    return true;
}

} // namespace

namespace Vorlix::App {

class PowerManager::Impl
{
public:
    // The login manager keeps the inhibitor while any copy of this descriptor is open.
    QDBusUnixFileDescriptor inhibitor;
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
    QDBusReply<QDBusUnixFileDescriptor> const reply = callLoginManager(QStringLiteral("Inhibit"),
        {QStringLiteral("sleep:idle"), who, QStringLiteral("Recording the screen"), QStringLiteral("block")});
    if (reply.isValid() && reply.value().isValid())
        m_impl->inhibitor = reply.value();
    else
        LOG(WARNING) << "sleep stays allowed: " << reply.error().message().toStdString();
    m_impl->screenSaverSuspended = Detail::SuspendScreenSaver(true);
}

void PowerManager::EnableSleep()
{
    if (!m_impl->disabled)
        return;
    m_impl->disabled = false;
    m_impl->inhibitor = QDBusUnixFileDescriptor();
    if (m_impl->screenSaverSuspended)
        Detail::SuspendScreenSaver(false);
    m_impl->screenSaverSuspended = false;
}

bool PowerManager::IsSleepInhibited() const
{
    return m_impl->inhibitor.isValid();
}

} // namespace Vorlix::App

namespace Vorlix::Util {

bool HibernateSystem()
{
    return requestPowerAction(QStringLiteral("Suspend"));
}

bool TurnOffSystem()
{
    return requestPowerAction(QStringLiteral("PowerOff"));
}

} // namespace Vorlix::Util
