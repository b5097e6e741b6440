#include "Utility/QStringPath.h"

#include <QString>

namespace Vorlix::Util {

Vorlix::ioPath& innerFrom(Vorlix::ioPath& path, QString const& text)
{
    QByteArray const utf8 = text.toUtf8();
    path = Vorlix::ioPath(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return path;
}

Vorlix::ioPath pathFromQString(QString const& text)
{
    Vorlix::ioPath path;
    return innerFrom(path, text);
}

} // namespace Vorlix::Util
