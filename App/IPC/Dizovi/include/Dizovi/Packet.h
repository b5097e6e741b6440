#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

namespace Vorlix::Dizovi {

// The 23 bytes that open every packet, without a terminating zero.
extern const QByteArray signature;

// Largest header and body a reader accepts; anything above closes the connection that sent it.
constexpr qint32 kMaxHeaderSize = 64 * 1024;
constexpr qint32 kMaxBodySize = 16 * 1024 * 1024;

// Smallest buffered amount a reader waits for before it reads a packet.
constexpr qint64 kMinPacketBytes = 48;

struct Packet
{
    qint32 headerSize = 0;
    quint16 headerCrc = 0;
    QByteArray contextName;
    QByteArray command;
    qint32 bodySize = 0;
    quint16 bodyCrc = 0;
    QByteArray body;
    // A size read from the stream was above the limits; the sender is not to be trusted further.
    bool oversized = false;

    bool IsComplete() const { return headerSize > 13 && !command.isEmpty() && bodySize > 3 && body.size() > 3; }
};

// marker + int32 header size + CRC(header) + header + body; header = field(context) + field(command) +
// int32 body size + CRC(body).
QByteArray CreatePacket(QByteArray const& context, QByteArray const& command, QByteArray const& body);

// Finds the next marker and reads one packet, blocking with bounded waits. Never throws; failures are logged
// and give a packet that is not complete.
Packet ReadPacket(QIODevice* device);

// Reads one length-prefixed field at the start of data into out and advances pos past it. Fails on fewer than
// 4 bytes, a negative length, or a field longer than the data.
bool ParseByteArray(QByteArray const& data, QByteArray& out, int& pos);

} // namespace Vorlix::Dizovi
