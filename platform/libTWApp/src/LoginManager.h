#pragma once

#include <QDBusMessage>
#include <QVariantList>

namespace Vorlix::App::Detail {

// A blocking call of the login manager on the system bus, with a short timeout.
QDBusMessage CallLoginManager(QString const& method, QVariantList const& arguments);

} // namespace Vorlix::App::Detail
