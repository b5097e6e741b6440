#pragma once

#include <QString>

namespace Bundle {

// Entry names come from files of unknown origin. A safe name is relative and stays below the
// bundle root: not empty, no leading separator or drive, no ".." component, no NUL, not absurdly
// long. Backslashes count as separators so that names written on other systems are judged alike.
bool IsSafeEntryName(QString const& name);

} // namespace Bundle
