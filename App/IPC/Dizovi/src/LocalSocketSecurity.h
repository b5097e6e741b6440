#pragma once

#include <QString>
#include <QtGlobal>

namespace Vorlix::Dizovi {

enum class SocketFileState {
    Missing, // nothing at the path
    Own, // a socket of the calling user
    Foreign, // something else: another user's file, or not a socket
};

// What lies at the path, and its inode when inode is given.
SocketFileState InspectSocketFile(QString const& path, quint64* inode = nullptr);

// The socket at the path refuses connections: its server ended without removing it.
bool IsStaleSocket(QString const& path);

// A listening socket bound at the path and reachable only by the calling user: it is bound inside a private
// folder, made owner-only and then moved to the path without replacing anything already there. Returns the
// descriptor, or -1 when the path is taken (error left empty) or the socket cannot be made (error says why).
qintptr ListenOwnerOnly(QString const& path, quint64* inode, QString* error);

// Whether the other end of a connected local socket runs as the calling user; peerUid gets its uid (-1 if unknown).
bool PeerIsSameUser(qintptr descriptor, long long* peerUid);

} // namespace Vorlix::Dizovi
