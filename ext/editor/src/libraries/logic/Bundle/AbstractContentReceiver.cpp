#include "Bundle/AbstractContentReceiver.h"

#include "Bundle/IContentWriter.h"
#include "Types/Blob.h"
#include "Types/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>

namespace Bundle {

namespace {
QString const kEmpty = QStringLiteral("empty");

// PNG encoding dominates saving a project with pictures, and autosave writes the same pictures
// again and again. A pixmap's cache key changes whenever its pixels do, so a cached encoding is
// always the one the encoder would give now.
class EncodedImages
{
public:
    static EncodedImages& instance()
    {
        static EncodedImages cache;
        return cache;
    }

    QByteArray encode(QPixmap const& pixmap)
    {
        qint64 const key = pixmap.cacheKey();
        {
            QMutexLocker const lock(&m_mutex);
            if (QByteArray const* known = m_cache.object(key))
                return *known;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A picture that cannot be encoded is stored as an empty entry.
        if (!pixmap.save(&buffer, "PNG", -1))
            return QByteArray();
        QMutexLocker const lock(&m_mutex);
        m_cache.insert(key, new QByteArray(bytes), bytes.size());
        return bytes;
    }

private:
    EncodedImages()
        : m_cache(128 * 1024 * 1024)
    { }

    QMutex m_mutex;
    QCache<qint64, QByteArray> m_cache;
};
} // namespace

AbstractContentReceiver::AbstractContentReceiver(std::shared_ptr<IContentWriter> const& writer)
    : m_writer(writer)
{ }

AbstractContentReceiver::~AbstractContentReceiver() = default;

QString const& AbstractContentReceiver::PutImage(Types::Image const* image)
{
    auto const known = m_images.find(image);
    if (known != m_images.end())
        return known->second;

    QString name = kEmpty;
    if (image) {
        name = QStringLiteral("images/") + GenerateImageUuid(image) + QStringLiteral(".png");
        m_writer->AddContent(name, EncodedImages::instance().encode(*image));
    }
    return m_images.emplace(image, name).first->second;
}

QString const& AbstractContentReceiver::PutBlob(Types::Blob const* blob)
{
    auto const known = m_blobs.find(blob);
    if (known != m_blobs.end())
        return known->second;

    QString name = kEmpty;
    if (blob) {
        name = QStringLiteral("blob/") + GenerateBlobUuid(blob) + QStringLiteral(".blob");
        m_writer->AddContent(name, *blob);
    }
    return m_blobs.emplace(blob, name).first->second;
}

} // namespace Bundle
