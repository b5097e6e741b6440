#include "Serialize/LocalContentExtractor.h"

#include "Types/Blob.h"
#include "Types/Image.h"

namespace Serialize {

namespace {
bool isEmptyName(QString const& name)
{
    return name == QLatin1String("Empty");
}
} // namespace

LocalContentExtractor::LocalContentExtractor(QMap<QString, QByteArray> const& contents)
    : m_contents(contents)
{ }

LocalContentExtractor::~LocalContentExtractor() = default;

Types::Image* LocalContentExtractor::GetImage(QString const& name)
{
    if (isEmptyName(name))
        return nullptr;
    auto const it = m_contents.constFind(name);
    if (it == m_contents.constEnd())
        return nullptr;
    QPixmap pixmap;
    if (!pixmap.loadFromData(it.value(), "PNG"))
        return nullptr;
    return new Types::Image(pixmap);
}

Types::Blob* LocalContentExtractor::GetBlob(QString const& name)
{
    if (isEmptyName(name))
        return nullptr;
    auto const it = m_contents.constFind(name);
    if (it == m_contents.constEnd())
        return nullptr;
    return new Types::Blob(it.value());
}

} // namespace Serialize
