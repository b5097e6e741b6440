#include "Types/PictureShelf.h"

#include <QIODevice>
#include <QImage>
#include <QResource>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <utility>

namespace Types {

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
constexpr int kAlphaHeader = 108;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

template <class T> T field(uchar const* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return qFromLittleEndian(value);
}

template <class T> void put(QByteArray& bytes, T value)
{
    value = qToLittleEndian(value);
    bytes.append(reinterpret_cast<char const*>(&value), int(sizeof(T)));
}

// The pixels of a bitmap that `write` made, over the bytes it lies in; a null image for any other data.
QImage inPlace(uchar const* data, qint64 size)
{
    if (size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M')
        return {};
    auto const offset = field<std::uint32_t>(data + 10);
    uchar const* info = data + kFileHeader;
    auto const infoSize = field<std::uint32_t>(info);
    auto const width = field<std::int32_t>(info + 4);
    auto const height = field<std::int32_t>(info + 8);
    auto const bits = field<std::uint16_t>(info + 14);
    auto const compression = field<std::uint32_t>(info + 16);
    // Top-down rows of four bytes a pixel: QImage's own layout, in its own alignment.
    if (bits != 32 || width <= 0 || height >= 0 || (offset & 3) != 0 || (reinterpret_cast<quintptr>(data) & 3) != 0)
        return {};
    qint64 const rows = -qint64(height);
    if (offset + rows * width * 4 > size)
        return {};
    QImage::Format format = QImage::Format_Invalid;
    if (compression == kRgb && infoSize == kInfoHeader)
        format = QImage::Format_RGB32;
    else if (compression == kBitFields && infoSize == kAlphaHeader && field<std::uint32_t>(info + 40) == 0x00ff0000u
        && field<std::uint32_t>(info + 44) == 0x0000ff00u && field<std::uint32_t>(info + 48) == 0x000000ffu
        && field<std::uint32_t>(info + 52) == 0xff000000u)
        format = QImage::Format_ARGB32;
    if (format == QImage::Format_Invalid)
        return {};
    return QImage(data + offset, width, int(rows), width * 4, format);
}

} // namespace

PictureShelf::PictureShelf(QString folder)
    : m_folder(std::move(folder))
{ }

Image* PictureShelf::take(QString const& name) const
{
    QString const path = m_folder + name;
    QResource const resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        QImage const pixels = inPlace(resource.data(), resource.size());
        // An opaque picture becomes the pixmap as it is; one with alpha is premultiplied into a copy.
        if (!pixels.isNull())
            return new Image(QPixmap::fromImage(pixels, Qt::NoOpaqueDetection));
    }
    return new Image(path);
}

bool PictureShelf::write(QImage const& picture, QIODevice& out)
{
    if (picture.isNull())
        return false;
    QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    bool opaque = true;
    for (int y = 0; y < pixels.height() && opaque; ++y) {
        auto const* row = reinterpret_cast<QRgb const*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width() && opaque; ++x)
            opaque = qAlpha(row[x]) == 255;
    }
    std::uint32_t const infoSize = opaque ? kInfoHeader : kAlphaHeader;
    // The pixels start on a four-byte boundary, as QImage's rows do.
    std::uint32_t const offset = (kFileHeader + infoSize + 3) & ~3u;
    std::uint32_t const bytes = std::uint32_t(pixels.width()) * 4 * std::uint32_t(pixels.height());
    QByteArray header;
    header.append("BM", 2);
    put<std::uint32_t>(header, offset + bytes);
    put<std::uint32_t>(header, 0);
    put<std::uint32_t>(header, offset);
    put<std::uint32_t>(header, infoSize);
    put<std::int32_t>(header, pixels.width());
    put<std::int32_t>(header, -pixels.height());
    put<std::uint16_t>(header, 1);
    put<std::uint16_t>(header, 32);
    put<std::uint32_t>(header, opaque ? kRgb : kBitFields);
    put<std::uint32_t>(header, bytes);
    put<std::int32_t>(header, 2835);
    put<std::int32_t>(header, 2835);
    put<std::uint32_t>(header, 0);
    put<std::uint32_t>(header, 0);
    if (!opaque) {
        for (std::uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
            put<std::uint32_t>(header, mask);
        // The rest of the larger header: colour space and end points, none.
        header.append(QByteArray(kAlphaHeader - 56, '\0'));
    }
    header.append(QByteArray(int(offset) - header.size(), '\0'));
    if (out.write(header) != header.size())
        return false;
    for (int y = 0; y < pixels.height(); ++y) {
        if (out.write(reinterpret_cast<char const*>(pixels.constScanLine(y)), pixels.width() * 4) != pixels.width() * 4)
            return false;
    }
    return true;
}

} // namespace Types
