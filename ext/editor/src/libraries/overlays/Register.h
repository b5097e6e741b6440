#pragma once

namespace Overlay {

// Registers the title presets, the callout presets and the stickers, in that order with the collection controllers.
void Register();

} // namespace Overlay
