#pragma once

namespace Transition {

// Builds the transition settings factory once, then registers the transition presets.
void Register();

} // namespace Transition
