#include "LoginManager.h"

#include <QDBusConnection>

namespace Vorlix::App::Detail {

QDBusMessage CallLoginManager(QString const& method, QVariantList const& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), method);
    message.setArguments(arguments);
    // The login manager answers at once; a missing one must not freeze the window for long.
    return QDBusConnection::systemBus().call(message, QDBus::Block, 5000);
}

} // namespace Vorlix::App::Detail
