#pragma once

#include "Timeline/TimelineStyle.h"

#include <QSizeF>
#include <QTransform>

class QGraphicsItem;
class TimelineScene;

// What the timeline's items reach through their scene: the scene, the view's look and the view's
// viewport transform. Outside a timeline scene with a view, an empty look and no transform.
namespace TimelineItems {

TimelineScene* sceneOf(QGraphicsItem const* item);
TimelineStyle const& styleOf(QGraphicsItem const* item);
QTransform viewportOf(QGraphicsItem const* item);
// A size in device pixels in the item's own units.
QSizeF itemSizeOf(QGraphicsItem const* item, QSizeF const& pixels);
TimelineStyle const& emptyStyle();

} // namespace TimelineItems
