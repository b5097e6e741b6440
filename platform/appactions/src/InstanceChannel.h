#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QLocalSocket;

namespace Vorlix::App::InstanceChannel {

// Largest hand-over message accepted, in bytes.
constexpr int maxMessageBytes = 64 * 1024;

// The user id of the process at the other end of a connected local socket; -1 when unknown.
long long peerUid(const QLocalSocket& socket);
// Whether the other end runs as this user.
bool peerIsSameUser(const QLocalSocket& socket);

// A message: 4 bytes of length (big-endian), then the body.
QByteArray frame(const QByteArray& body);
// Takes one whole message off the front of buffer into body; false while it is incomplete. A length
// above the cap marks the message invalid (tooLong).
bool unframe(QByteArray& buffer, QByteArray& body, bool& tooLong);

QByteArray encodeHandOver(const QString& workingFolder, const QStringList& arguments);
bool decodeHandOver(const QByteArray& body, QString& workingFolder, QStringList& arguments);

extern const QByteArray handledAnswer;
extern const QByteArray notHandledAnswer;

} // namespace Vorlix::App::InstanceChannel
