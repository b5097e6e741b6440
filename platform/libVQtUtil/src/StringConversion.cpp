#include "libVQtUtil/StringConversion.h"

namespace Vorlix::Util {

std::vector<unsigned char> QByteArrayToVectorByte(const QByteArray& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

QByteArray VectorByteToQByteArray(const std::vector<unsigned char>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

QString Utf8ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), int(utf8.size()));
}

std::string QStringToUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace Vorlix::Util
