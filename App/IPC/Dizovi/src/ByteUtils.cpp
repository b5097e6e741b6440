#include "Dizovi/ByteUtils.h"

#include <QIODevice>

#include <glog/logging.h>

#include <algorithm>

namespace Vorlix {

quint16 Crc16(QByteArray const& data)
{
    // Sizes are capped far below the limit of qChecksum's length argument.
    return qChecksum(data.constData(), static_cast<uint>(data.size()));
}

QByteArray CalcCRC(QByteArray const& data)
{
    return PackNumber<unsigned short>(Crc16(data));
}

QByteArray ReadDataWithTimeout(QIODevice* device, long long n, int timeoutMs)
{
    QByteArray result;
    if (!device || n <= 0)
        return result;
    while (result.size() < n) {
        if (device->bytesAvailable() <= 0 && !device->waitForReadyRead(timeoutMs))
            break;
        // No more than is there: QIODevice::read allocates the whole size asked for up front.
        const qint64 wanted = std::min<qint64>(n - result.size(), std::max<qint64>(device->bytesAvailable(), 1));
        const QByteArray chunk = device->read(wanted);
        if (chunk.isEmpty())
            break;
        result += chunk;
    }
    if (result.size() < n)
        LOG(ERROR) << "Could't read " << n << " bytes. Have read only " << result.size() << " (TIMEOUT)";
    return result;
}

} // namespace Vorlix
