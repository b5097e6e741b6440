#include "libTWApp/SystemPower.h"

#include "LoginManager.h"

#include <glog/logging.h>

namespace {

// The boolean is the login manager's "interactive" (no authentication prompt); the forcing
// variants that override other sessions' inhibitors are never used.
bool requestPowerAction(QString const& method)
{
    QDBusMessage const reply = Vorlix::App::Detail::CallLoginManager(method, {false});
    if (reply.type() == QDBusMessage::ErrorMessage) {
        LOG(WARNING) << "login manager refused " << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return false;
    }
    return true;
}

} // namespace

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
