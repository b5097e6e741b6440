#pragma once

namespace Import {

// Registers the import items with the collection controllers.
void Register();

} // namespace Import
