#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class QGraphicsView;
class QMimeData;

namespace Serialize {
class ISerializable;
}

// How a catalogue tile leaves its page: the drag start test, the drag picture and the payload, one
// object archive under the item kind's mime type. Images and blobs are named in the archive but not
// carried, so a dropped object has none (MimeUtils::deserializeFromMimedata reads it back).
namespace EditorCollection::ItemDrag {

// Whether a mouse move with the left button held has gone strictly further than the platform's
// start distance (Manhattan) from where the button went down.
bool movedFarEnough(QGraphicsSceneMouseEvent const* event);

// The topmost item at the place where the left button went down, seen through the view's transform.
QGraphicsItem* itemAtButtonDown(QGraphicsScene const* scene, QGraphicsSceneMouseEvent const* event,
                                QGraphicsView const* view);

// One complete archive document with the object as its root.
QByteArray archiveOf(Serialize::ISerializable const* object);

// Stores the archive of the object under the mime type, as the only entry.
void fillMimeData(QMimeData* mimeData, QString const& mimeType, Serialize::ISerializable const* object);

struct Picture
{
    QPixmap pixmap;
    QPoint hotSpot;
};

// The tile as the view shows it (its scale, not its scroll), translucent, and where the cursor holds it.
Picture pictureOf(QGraphicsItem* tile, QGraphicsView* view);

// Runs one copy drag of the tile with the data (taken over) and returns when it has ended. The drag
// object is a child of the view until the event loop deletes it.
void run(QGraphicsItem* tile, QGraphicsView* view, QMimeData* mimeData);

} // namespace EditorCollection::ItemDrag
