#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>

namespace Vorlix::App::Detail {

// A blocking call on a bus, with a short timeout: the services called answer at once, and a missing one must
// not freeze the window for long.
QDBusMessage CallOnBus(QDBusConnection const& bus, QString const& service, QString const& path,
    QString const& interface, QString const& method, QVariantList const& arguments);

// A blocking call of the login manager on the system bus.
QDBusMessage CallLoginManager(QString const& method, QVariantList const& arguments);

} // namespace Vorlix::App::Detail
