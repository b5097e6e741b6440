#include "libApplication/SettingsWrapper.h"

#include <QDataStream>
#include <QIODevice>

namespace Vorlix::App {

namespace {

std::vector<unsigned char> toBytes(const QByteArray& data)
{
    return std::vector<unsigned char>(data.begin(), data.end());
}

QByteArray fromBytes(const std::vector<unsigned char>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_0;

} // namespace

QByteArray SettingsCodec<QByteArray>::Read(const ISettingsManager& s, const std::string& key, const QByteArray& fallback)
{
    return s.HasKey(key) ? fromBytes(s.GetVectorByte(key, {})) : fallback;
}

void SettingsCodec<QByteArray>::Write(ISettingsManager& s, const std::string& key, const QByteArray& value)
{
    s.SetVectorByte(key, toBytes(value));
}

QRect SettingsCodec<QRect>::Read(const ISettingsManager& s, const std::string& key, const QRect& fallback)
{
    if (!s.HasKey(key))
        return fallback;
    const QByteArray data = fromBytes(s.GetVectorByte(key, {}));
    QDataStream in(data);
    in.setVersion(kStreamVersion);
    QRect rect;
    in >> rect;
    return in.status() == QDataStream::Ok && in.atEnd() ? rect : fallback;
}

void SettingsCodec<QRect>::Write(ISettingsManager& s, const std::string& key, const QRect& value)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << value;
    s.SetVectorByte(key, toBytes(data));
}

} // namespace Vorlix::App
