#include "libTWApp/PowerManager.h"

#include "LoginManager.h"
#include "ScreenSaverShim.h"

#include <QCoreApplication>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <glog/logging.h>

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
    QDBusReply<QDBusUnixFileDescriptor> const reply = Detail::CallLoginManager(QStringLiteral("Inhibit"),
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
