#pragma once

// A catalogue page's tile view as a screen reader meets it: a list named as the view is, whose items
// are the visible tiles with their captions, in display order. An item's actions are those of the tile:
// its click, its context menu and, where the tile offers them, its favourite star and its remove cross.
namespace EditorCollection {

class CollectionItemBase;

namespace CollectionAccessibility {

// Installs, once, the accessible interfaces of tile views and tiles.
void install();

// Tells a screen reader that the tile is the one the keys act on now; nothing for null.
void announceFocus(CollectionItemBase* tile);

} // namespace CollectionAccessibility

} // namespace EditorCollection
