#pragma once

#include <corebase/IoPath.h>

#include <QString>

namespace Vorlix {

// The UTF-8 form of the text, up to its first zero character.
template <> inline ioPath& innerFrom<QString>(ioPath& path, const QString& text)
{
    const int zero = text.indexOf(QChar(0));
    path = ioPath((zero < 0 ? text : text.left(zero)).toUtf8().toStdString());
    return path;
}

} // namespace Vorlix
