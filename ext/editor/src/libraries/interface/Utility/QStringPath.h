#pragma once

#include <corebase/IoPath.h>

class QString;

namespace Vorlix::Util {

// Gives the path the UTF-8 bytes of `text` and returns it.
Vorlix::ioPath& innerFrom(Vorlix::ioPath& path, QString const& text);
Vorlix::ioPath pathFromQString(QString const& text);

} // namespace Vorlix::Util
