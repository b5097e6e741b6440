#include "Types/PictureShelf.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QImage>
#include <QResource>
#include <QSaveFile>
#include <QtEndian>

#include <cstdint>
#include <utility>

namespace Types {

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
constexpr int kAlphaHeader = 108;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr int kIndexFields = 6;
// Under names no preset has.
constexpr char kPictures[] = ".pictures";
constexpr char kIndex[] = ".index";

template <class T> void put(QByteArray& bytes, T value)
{
    value = qToLittleEndian(value);
    bytes.append(reinterpret_cast<char const*>(&value), int(sizeof(T)));
}

// Writes the picture as a top-down 32-bit bitmap, QImage's own layout, which any image reader opens; `alpha` tells
// whether it kept an alpha channel (a picture without a pixel short of opaque is written without).
bool writeBitmap(QImage const& picture, QIODevice& out, bool& alpha)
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
    alpha = !opaque;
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

} // namespace

PictureShelf::PictureShelf(QString folder)
    : m_folder(std::move(folder))
{
    QResource const pictures(m_folder + QLatin1String(kPictures));
    QResource const index(m_folder + QLatin1String(kIndex));
    if (!pictures.isValid() || !index.isValid() || pictures.compressionAlgorithm() != QResource::NoCompression)
        return;
    m_pictures = pictures.data();
    qint64 const size = pictures.size();
    // One line a picture: "<file offset> <file bytes> <pixels offset> <width> <height> <alpha> <name>".
    for (QByteArray const& line : index.uncompressedData().split('\n')) {
        QList<QByteArray> const fields = line.split(' ');
        if (fields.size() <= kIndexFields)
            continue;
        Entry entry;
        entry.file = fields[0].toLongLong();
        entry.bytes = fields[1].toLongLong();
        entry.pixels = fields[2].toLongLong();
        entry.width = fields[3].toInt();
        entry.height = fields[4].toInt();
        entry.alpha = fields[5] == "1";
        qint64 const end = entry.pixels + qint64(entry.width) * 4 * entry.height;
        if (entry.file < 0 || entry.width <= 0 || entry.height <= 0 || entry.pixels < entry.file
            || entry.file + entry.bytes > size || end > entry.file + entry.bytes)
            continue;
        // The name is the rest of the line, blanks and all.
        int at = 0;
        for (int i = 0; i < kIndexFields; ++i)
            at = line.indexOf(' ', at) + 1;
        m_entries.insert(QString::fromUtf8(line.mid(at)), entry);
    }
}

Image* PictureShelf::take(QString const& name) const
{
    auto const found = m_entries.constFind(name);
    if (found == m_entries.cend())
        return new Image(m_folder + name);
    Entry const& entry = *found;
    uchar const* pixels = m_pictures + entry.pixels;
    // QImage's rows are four-byte aligned: the shelf is where the resource array lies, which the compiler aligns.
    if ((reinterpret_cast<quintptr>(pixels) & 3) != 0)
        return new Image(QPixmap::fromImage(QImage::fromData(file(name))));
    QImage const image(pixels, entry.width, entry.height, entry.width * 4,
        entry.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // An opaque picture becomes the pixmap as it is; one with alpha is premultiplied into a copy.
    return new Image(QPixmap::fromImage(image, Qt::NoOpaqueDetection));
}

QByteArray PictureShelf::file(QString const& name) const
{
    auto const found = m_entries.constFind(name);
    if (found == m_entries.cend())
        return {};
    return QByteArray::fromRawData(reinterpret_cast<char const*>(m_pictures + found->file), int(found->bytes));
}

bool PictureShelf::Writer::add(QString const& name, QImage const& picture)
{
    if (picture.isNull() || name.contains('\n'))
        return false;
    QBuffer out(&m_pictures);
    out.open(QIODevice::WriteOnly | QIODevice::Append);
    qint64 const file = m_pictures.size();
    bool alpha = false;
    if (!writeBitmap(picture, out, alpha))
        return false;
    qint64 const bytes = m_pictures.size() - file;
    qint64 const pixels = m_pictures.size() - qint64(picture.width()) * 4 * picture.height();
    m_index += QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(file)
                   .arg(bytes)
                   .arg(pixels)
                   .arg(picture.width())
                   .arg(picture.height())
                   .arg(alpha ? 1 : 0)
                   .arg(name)
                   .toUtf8();
    ++m_count;
    return true;
}

bool PictureShelf::Writer::finish(QDir const& folder, QString const& listName, QString const& prefix) const
{
    // Every file a multiple of four bytes long, so that each starts aligned after its size in the resources.
    QByteArray index = m_index;
    index.append(QByteArray((4 - index.size() % 4) % 4, '\n'));
    auto const save = [&folder](QString const& name, QByteArray const& bytes) {
        QSaveFile out(folder.filePath(name));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    };
    QString const list = QStringLiteral("<RCC>\n  <qresource prefix=\"%1\">\n"
                                        "    <file alias=\"%2\">pictures.bin</file>\n"
                                        "    <file alias=\"%3\">pictures.index</file>\n"
                                        "  </qresource>\n</RCC>\n")
                             .arg(prefix, QLatin1String(kPictures), QLatin1String(kIndex));
    return save(QStringLiteral("pictures.bin"), m_pictures) && save(QStringLiteral("pictures.index"), index)
        && save(listName, list.toUtf8());
}

} // namespace Types
