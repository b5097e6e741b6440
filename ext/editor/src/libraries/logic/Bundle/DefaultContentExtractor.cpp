#include "Bundle/DefaultContentExtractor.h"

#include "Bundle/IContentReader.h"
#include "Types/Blob.h"
#include "Types/Image.h"

#include <glog/logging.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace Bundle {

namespace {
// A small file can declare an enormous picture; such a picture is refused before it is decoded.
int const kMaxImageSide = 16384;
qint64 const kMaxImagePixels = qint64(64) * 1024 * 1024;

bool isEmptyName(QString const& name)
{
    return name == QLatin1String("empty");
}
} // namespace

DefaultContentExtractor::DefaultContentExtractor(std::shared_ptr<IContentReader> const& reader)
    : m_reader(reader)
{ }

DefaultContentExtractor::~DefaultContentExtractor() = default;

Types::Image* DefaultContentExtractor::GetImage(QString const& name)
{
    if (isEmptyName(name) || !m_reader)
        return nullptr;
    auto known = m_images.find(name);
    if (known == m_images.end())
        known = m_images.emplace(name, decode(name)).first;
    if (known->second.isNull())
        return nullptr;
    return new Types::Image(known->second);
}

QPixmap DefaultContentExtractor::decode(QString const& name) const
{
    QByteArray bytes;
    if (!m_reader->GetContent(name, bytes))
        return QPixmap();

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    QSize const size = reader.size();
    if (!size.isValid() || size.width() > kMaxImageSide || size.height() > kMaxImageSide
        || qint64(size.width()) * size.height() > kMaxImagePixels) {
        if (size.isValid())
            LOG(ERROR) << "Image " << name.toStdString() << " of " << size.width() << "x" << size.height()
                       << " pixels refused";
        return QPixmap();
    }
    return QPixmap::fromImage(reader.read());
}

Types::Blob* DefaultContentExtractor::GetBlob(QString const& name)
{
    if (isEmptyName(name) || !m_reader)
        return nullptr;
    QByteArray bytes;
    if (!m_reader->GetContent(name, bytes))
        return nullptr;
    return new Types::Blob(bytes);
}

} // namespace Bundle
