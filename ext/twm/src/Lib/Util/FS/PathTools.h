#pragma once

#include <corebase/IoPath.h>

#include <QString>

#include <regex>
#include <string>

class QWidget;

namespace Vorlix::Tarnwell {

// One more than the largest number that the pattern's first group captures in the whole names of the
// folder's entries ("1" when there is none), in decimal digits of any length. A captured text that is not
// a number throws std::invalid_argument.
std::string GetNextAvaliableIndex(const ioPath& folder, const std::regex& pattern);

// True for a usable folder; otherwise tells the user why in a modal box and returns false.
bool CheckPathAndAnnoyUserIfInvalid(const QString& path, QWidget* parent);

} // namespace Vorlix::Tarnwell
