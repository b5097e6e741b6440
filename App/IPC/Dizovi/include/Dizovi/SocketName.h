#pragma once

#include <QString>

namespace Vorlix::Dizovi {

// The local socket of a bus context for the calling user: the absolute temporary folder, "/", and the
// lower-case hex SHA-1 of "vorlix:dizovi:ipc:1.0" + user id + ":" + context name.
QString GetSocketName(QString const& contextName);
QString GetSocketName(QString const& contextName, unsigned userId);

} // namespace Vorlix::Dizovi
