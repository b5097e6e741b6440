#pragma once

namespace Effect {

// Builds the effect settings factory and the effect helper once, then registers the video and audio
// effects with the collection controllers. main calls it once, after the main window and after the
// transitions.
void Register();

} // namespace Effect
