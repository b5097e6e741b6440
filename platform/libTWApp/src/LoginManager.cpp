#include "LoginManager.h"

namespace Vorlix::App::Detail {

QDBusMessage CallOnBus(QDBusConnection const& bus, QString const& service, QString const& path,
    QString const& interface, QString const& method, QVariantList const& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 5000);
}

QDBusMessage CallLoginManager(QString const& method, QVariantList const& arguments)
{
    return CallOnBus(QDBusConnection::systemBus(), QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), method, arguments);
}

} // namespace Vorlix::App::Detail
