#pragma once

namespace Import {

// Registers the import items with the collection controllers: RegisterCategories(), then RegisterItems().
void Register();
// The categories, and the monitor that fetches the items' missing media from the event loop on.
void RegisterCategories();
// The items of the stock bundles, with their previews.
void RegisterItems();

} // namespace Import
