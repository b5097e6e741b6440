#pragma once

#include <QString>

namespace Vorlix::Dizovi {

// The folder of a session's bus sockets, from that session's XDG_RUNTIME_DIR and TMPDIR (empty when unset): the
// runtime folder when it is the user's own, private and short enough for every socket name; otherwise a short
// folder of the user's own in the temporary folder (in /tmp when that is too long), named after the user and
// the session. Two sessions of one user thus never share a socket. Nothing is created.
QString SocketFolderFor(QString const& runtimeFolder, QString const& temporaryFolder);
// This process's socket folder; made private (mode 0700) when it is not the runtime folder. Empty when no
// private folder can be had.
QString GetSocketFolder();

// The local socket of a bus context for the calling user: the socket folder, "/", and the lower-case hex
// SHA-1 of "vorlix:dizovi:ipc:1.0" + user id + ":" + context name. Empty without a socket folder.
QString GetSocketName(QString const& contextName);
QString GetSocketName(QString const& contextName, unsigned userId);

} // namespace Vorlix::Dizovi
