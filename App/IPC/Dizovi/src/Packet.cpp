#include "Dizovi/Packet.h"

#include "Dizovi/ByteUtils.h"

#include <QIODevice>

#include <glog/logging.h>

namespace Vorlix::Dizovi {

const QByteArray signature("<VORLIX:DIZOVI:IPC:1.0>");

namespace {

QByteArray Field(QByteArray const& data)
{
    return PackNumber<int>(data.size()) + data;
}

// Waits bounding the marker search and the reads of one packet.
constexpr int kMarkerSilenceMs = 1000;
constexpr int kMarkerByteMs = 30000;
constexpr int kSizeMs = 500;
constexpr int kBlockMs = 30000;

} // namespace

QByteArray CreatePacket(QByteArray const& context, QByteArray const& command, QByteArray const& body)
{
    const QByteArray header = Field(context) + Field(command) + PackNumber<int>(body.size()) + CalcCRC(body);
    return signature + PackNumber<int>(header.size()) + CalcCRC(header) + header + body;
}

bool ParseByteArray(QByteArray const& data, QByteArray& out, int& pos)
{
    if (data.size() <= 3)
        return false;
    const qint32 length = UnpackNumber<qint32>(data.constData());
    if (length < 0 || static_cast<qint64>(data.size()) < static_cast<qint64>(length) + 4)
        return false;
    out = data.mid(4, length);
    pos += length + 4;
    return true;
}

Packet ReadPacket(QIODevice* device)
{
    Packet packet;
    if (!device)
        return packet;

    // A pause in the bytes before a marker ends the search; the reader then tries what follows as a packet.
    int matched = 0;
    while (matched < signature.size()) {
        if (device->bytesAvailable() <= 0 && !device->waitForReadyRead(kMarkerSilenceMs))
            break;
        const QByteArray byte = ReadDataWithTimeout(device, 1, kMarkerByteMs);
        if (byte.isEmpty())
            return Packet();
        if (byte[0] == signature[matched])
            ++matched;
        else
            matched = byte[0] == signature[0] ? 1 : 0;
    }

    const QByteArray sizeBytes = ReadDataWithTimeout(device, 4, kSizeMs);
    if (sizeBytes.size() < 4) {
        LOG(ERROR) << "Can't read a header size: " << 0;
        return packet;
    }
    const qint32 headerSize = UnpackNumber<qint32>(sizeBytes.constData());

    quint16 headerCrc = 0;
    const QByteArray crcBytes = ReadDataWithTimeout(device, 2, kSizeMs);
    if (crcBytes.size() < 2)
        LOG(ERROR) << "Can't read a header checksum: " << 0;
    else
        headerCrc = UnpackNumber<quint16>(crcBytes.constData());

    packet.headerSize = headerSize;
    packet.headerCrc = headerCrc;
    if (headerSize < 14)
        return packet;
    if (headerSize > kMaxHeaderSize) {
        LOG(ERROR) << "The header size " << headerSize << " is above the limit of " << kMaxHeaderSize;
        packet.oversized = true;
        return packet;
    }

    const QByteArray header = ReadDataWithTimeout(device, headerSize, kBlockMs);
    const quint16 computedHeaderCrc = Crc16(header);
    if (header.size() < headerSize || computedHeaderCrc != headerCrc) {
        LOG(ERROR) << "Invalid header checksum " << computedHeaderCrc << " (expected: " << headerCrc << ")";
        return packet;
    }

    QByteArray contextName;
    QByteArray command;
    int pos = 0;
    bool parsed = false;
    if (!ParseByteArray(header, contextName, pos)) {
        LOG(ERROR) << "Can't parse a context name";
    } else if (!ParseByteArray(header.mid(pos), command, pos)) {
        LOG(ERROR) << "Can't parse a command";
        command.clear();
    } else if (header.size() - pos < 6) {
        // A header that ends before the body size and CRC: the body is not read.
        LOG(ERROR) << "Can't parse a body size";
    } else {
        parsed = true;
    }
    packet.contextName = contextName;
    packet.command = command;
    if (parsed) {
        packet.bodySize = UnpackNumber<qint32>(header.constData() + pos);
        packet.bodyCrc = UnpackNumber<quint16>(header.constData() + pos + 4);
    }

    if (!packet.command.isEmpty() && packet.bodySize > 3) {
        if (packet.bodySize > kMaxBodySize) {
            LOG(ERROR) << "The body size " << packet.bodySize << " is above the limit of " << kMaxBodySize;
            packet.oversized = true;
            return packet;
        }
        const QByteArray body = ReadDataWithTimeout(device, packet.bodySize, kBlockMs);
        const quint16 computedBodyCrc = Crc16(body);
        if (body.size() == packet.bodySize && computedBodyCrc == packet.bodyCrc)
            packet.body = body;
        else
            LOG(ERROR) << "Invalid body checksum " << computedBodyCrc << " (expected: " << packet.bodyCrc << ")";
    }
    return packet;
}

} // namespace Vorlix::Dizovi
