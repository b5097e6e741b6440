#include "InstanceChannel.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace Vorlix::App::InstanceChannel {

const QByteArray handledAnswer = QByteArrayLiteral("handled");
const QByteArray notHandledAnswer = QByteArrayLiteral("not handled");

long long peerUid(const QLocalSocket& socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return -1;
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof(credentials))
        return -1;
    return static_cast<long long>(credentials.uid);
}

bool peerIsSameUser(const QLocalSocket& socket)
{
    return peerUid(socket) == static_cast<long long>(getuid());
}

QByteArray frame(const QByteArray& body)
{
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    return message + body;
}

bool unframe(QByteArray& buffer, QByteArray& body, bool& tooLong)
{
    tooLong = false;
    if (buffer.size() < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > quint32(maxMessageBytes)) {
        tooLong = true;
        return false;
    }
    if (buffer.size() < int(4 + length))
        return false;
    body = buffer.mid(4, int(length));
    buffer.remove(0, int(4 + length));
    return true;
}

QByteArray encodeHandOver(const QString& workingFolder, const QStringList& arguments)
{
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << QStringLiteral("handover/1") << workingFolder << arguments;
    return body;
}

bool decodeHandOver(const QByteArray& body, QString& workingFolder, QStringList& arguments)
{
    QDataStream stream(body);
    stream.setVersion(QDataStream::Qt_5_15);
    QString marker;
    stream >> marker >> workingFolder >> arguments;
    return stream.status() == QDataStream::Ok && marker == QLatin1String("handover/1");
}

} // namespace Vorlix::App::InstanceChannel
