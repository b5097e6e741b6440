#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace Vorlix::Util {

std::vector<unsigned char> QByteArrayToVectorByte(const QByteArray& bytes);
QByteArray VectorByteToQByteArray(const std::vector<unsigned char>& bytes);

QString Utf8ToQString(const std::string& utf8);
std::string QStringToUtf8(const QString& text);

} // namespace Vorlix::Util
