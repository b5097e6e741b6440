#include "Serialize/XMLHelper.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace XMLHelper {

#define KW_TYPE_NAME(Type, Text)                                                                                       \
    template <> QString const& Type2TypeName<Type>()                                                                   \
    {                                                                                                                  \
        static QString const name(QStringLiteral(Text));                                                               \
        return name;                                                                                                   \
    }

KW_TYPE_NAME(bool, "bool")
KW_TYPE_NAME(int, "int32_t")
KW_TYPE_NAME(unsigned int, "uint32_t")
KW_TYPE_NAME(long long, "int64_t")
KW_TYPE_NAME(unsigned long long, "uint64_t")
KW_TYPE_NAME(double, "double")
KW_TYPE_NAME(std::string, "String")
KW_TYPE_NAME(Types::String const*, "StringPtr")
KW_TYPE_NAME(Types::Image const*, "ImageRef")
KW_TYPE_NAME(Types::Blob const*, "BlobRef")
KW_TYPE_NAME(Serialize::ObjectRef, "ObjectRef")
KW_TYPE_NAME(Serialize::ArrayStart, "Array")
KW_TYPE_NAME(Serialize::ItemStart, "Item")

#undef KW_TYPE_NAME

QString Value2String(bool value)
{
    static QString const one(QStringLiteral("1"));
    static QString const zero(QStringLiteral("0"));
    return value ? one : zero;
}

QString Value2String(int value)
{
    return QString::number(value);
}

QString Value2String(unsigned int value)
{
    return QString::number(value);
}

QString Value2String(long long value)
{
    return QString::number(value);
}

QString Value2String(unsigned long long value)
{
    return QString::number(value);
}

QString Value2String(double value)
{
    // Qt's own formatting: like %g with precision 6, but independent of the C locale.
    return QString::number(value, 'g', 6);
}

QString Value2String(std::string const& value)
{
    return QString::fromUtf8(value.c_str());
}

QString DoubleToBinary(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToBigEndian(bits, bytes);
    return QString::fromLatin1(QByteArray::fromRawData(bytes, 8).toBase64());
}

double BinaryToDouble(QStringRef text)
{
    QByteArray const bytes = QByteArray::fromBase64(text.toLatin1());
    if (bytes.size() < 8)
        return 0.0;
    quint64 const bits = qFromBigEndian<quint64>(bytes.constData());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace XMLHelper
