#pragma once

#include <QByteArray>

#include <cstddef>
#include <type_traits>

class QIODevice;

namespace Vorlix {

// Exactly sizeof(T) bytes, least significant first.
template <class T> QByteArray PackNumber(T const& value)
{
    static_assert(std::is_integral<T>::value, "PackNumber takes integers");
    using Unsigned = std::make_unsigned_t<T>;
    const auto bits = static_cast<Unsigned>(value);
    QByteArray bytes(static_cast<int>(sizeof(T)), '\0');
    for (std::size_t k = 0; k < sizeof(T); ++k)
        bytes[static_cast<int>(k)] = static_cast<char>((bits >> (8 * k)) & 0xFF);
    return bytes;
}

// Reads a little-endian number from sizeof(T) bytes; the caller guarantees they are there.
template <class T> T UnpackNumber(const char* data)
{
    static_assert(std::is_integral<T>::value, "UnpackNumber takes integers");
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned bits = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k)
        bits |= static_cast<Unsigned>(static_cast<unsigned char>(data[k])) << (8 * k);
    return static_cast<T>(bits);
}

// CRC-16 of ISO 3309 (X.25): reflected 0x1021, start 0xFFFF, final complement.
quint16 Crc16(QByteArray const& data);

// The CRC of the data as two bytes (PackNumber<unsigned short>).
QByteArray CalcCRC(QByteArray const& data);

// Exactly n bytes, or fewer when no byte arrives within timeoutMs; the time-out bounds each wait, not the read.
QByteArray ReadDataWithTimeout(QIODevice* device, long long n, int timeoutMs);

} // namespace Vorlix
