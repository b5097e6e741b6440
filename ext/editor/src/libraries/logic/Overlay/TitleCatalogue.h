#pragma once

#include "Overlay/TitleHelper.h"

#include <QString>

// The named title scripts and standard roles presets refer to. Names are plain ASCII, untranslated,
// compared exactly (case and blanks count).
namespace TitleCatalogue {

// Replaces the content of TitleHelper's script and role registries with the whole catalogue. Called once,
// before any title is built; the registries are only read afterwards.
void registerAll();

// The registered script of that name; any other name, the empty one included, plays as "Empty".
ScriptDescription const& scriptOrEmpty(QString const& name);

} // namespace TitleCatalogue
