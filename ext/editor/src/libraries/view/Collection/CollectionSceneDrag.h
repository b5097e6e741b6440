#pragma once

#include <QString>

#include <functional>

class QGraphicsView;
class QMimeData;

namespace Serialize {
class ISerializable;
}

namespace EditorCollection {

class CollectionItemBase;

// The untyped half of a tile drag, shared by every typed scene.
namespace Drag {

// Runs one copy drag of the tile from the view (a nested event loop until the drop or the cancel).
// `fill` writes the payload into the new drag data.
void run(QGraphicsView* view, CollectionItemBase* tile, std::function<void(QMimeData*)> const& fill);

// The object's archive document under the type, as the only entry; images and blobs are named, not
// carried.
void fill(QMimeData* data, QString const& mimeType, Serialize::ISerializable const* object);

} // namespace Drag

} // namespace EditorCollection
