#include "Serialize/LocalContentReceiver.h"

#include "Types/Blob.h"
#include "Types/Image.h"

#include <QBuffer>
#include <QUuid>

namespace Serialize {

namespace {
QString const& emptyName()
{
    static QString const name(QStringLiteral("Empty"));
    return name;
}

QString freshName()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}
} // namespace

LocalContentReceiver::LocalContentReceiver(QMap<QString, QByteArray>& contents)
    : m_contents(contents)
{ }

LocalContentReceiver::~LocalContentReceiver() = default;

QString const& LocalContentReceiver::PutImage(Types::Image const* image)
{
    auto const known = m_imageNames.find(image);
    if (known != m_imageNames.end())
        return known->second;
    if (!image)
        return m_imageNames.emplace(image, emptyName()).first->second;

    QString const name = freshName();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image->save(&buffer, "PNG", -1);
    m_contents.insert(name, png);
    return m_imageNames.emplace(image, name).first->second;
}

QString const& LocalContentReceiver::PutBlob(Types::Blob const* blob)
{
    auto const known = m_blobNames.find(blob);
    if (known != m_blobNames.end())
        return known->second;
    if (!blob)
        return m_blobNames.emplace(blob, emptyName()).first->second;

    QString const name = freshName();
    m_contents.insert(name, *blob);
    return m_blobNames.emplace(blob, name).first->second;
}

} // namespace Serialize
