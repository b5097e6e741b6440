#pragma once

#include <string>

#include <QString>

namespace Export {

// Scales the default video bitrate only.
enum Quality : int { Good = 0, Better = 1, Best = 2 };

// Preset names and tags as the user sees them.
QString translate(std::string const& text);
QString localizeTag(std::string const& tag);

} // namespace Export
