#include "Timeline/ItemSupport.h"

#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineScene.h"

#include <QGraphicsItem>
#include <QPainter>

namespace TimelineItems {

namespace {

class EmptyStyle : public TimelineStyle
{
public:
#define KW_EMPTY_GETTER(Type, name, Name)                                                                              \
    Type name() const override { return Type {}; }
    KW_TIMELINE_STYLE_GETTERS_BEFORE_INVITATION(KW_EMPTY_GETTER)
    KW_TIMELINE_STYLE_GETTERS_AFTER_INVITATION(KW_EMPTY_GETTER)
#undef KW_EMPTY_GETTER
    QPixmap invitationPixmap() const override { return {}; }
};

} // namespace

TimelineStyle const& emptyStyle()
{
    static EmptyStyle const style;
    return style;
}

TimelineScene* sceneOf(QGraphicsItem const* item)
{
    return item ? qobject_cast<TimelineScene*>(item->scene()) : nullptr;
}

TimelineStyle const& styleOf(QGraphicsItem const* item)
{
    TimelineScene const* scene = sceneOf(item);
    TimelineStyle const* look = scene ? scene->timelineStyle() : nullptr;
    return look ? *look : emptyStyle();
}

QTransform viewportOf(QGraphicsItem const* item)
{
    TimelineScene const* scene = sceneOf(item);
    return scene && scene->view() ? scene->view()->viewportTransform() : QTransform();
}

QSizeF itemSizeOf(QGraphicsItem const* item, QSizeF const& pixels)
{
    QRectF const mapped = item->deviceTransform(viewportOf(item)).inverted().mapRect(QRectF(QPointF(), pixels));
    return mapped.size();
}

void paintInPixels(QPainter* painter)
{
    QPointF const origin = painter->transform().map(QPointF());
    painter->setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
}

} // namespace TimelineItems
