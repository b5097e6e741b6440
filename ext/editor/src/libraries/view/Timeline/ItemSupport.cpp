#include "Timeline/ItemSupport.h"

#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineScene.h"

#include <QGraphicsItem>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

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

namespace {

bool rasterWithoutAntialiasing(QPainter const* painter)
{
    QPaintEngine const* engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && !painter->testRenderHint(QPainter::Antialiasing)
        && !painter->testRenderHint(QPainter::Qt4CompatiblePainting) && painter->opacity() == 1.0
        && painter->device() && painter->device()->devicePixelRatioF() == 1.0;
}

bool nearOne(double value)
{
    return std::abs(value - 1.0) < 1e-9;
}

} // namespace

bool fillHorizontalLine(QPainter* painter, QLineF const& line, QColor const& colour)
{
    QTransform const t = painter->transform();
    // Where the spans were checked against the stroker: zoomed out to at most one unit a pixel,
    // unscaled vertically, at least two pixels long.
    if (!rasterWithoutAntialiasing(painter) || line.y1() != line.y2() || t.isRotating() || t.m11() <= 0
        || t.m11() > 1 || !nearOne(t.m22()))
        return false;
    QPointF const a = t.map(line.p1());
    QPointF const b = t.map(line.p2());
    double const x1 = std::min(a.x(), b.x());
    double const x2 = std::max(a.x(), b.x());
    if (x2 - x1 < 2)
        return false;
    // Only what the device shows, so that far ends stay in integer range.
    double const left = std::max(std::floor(x1), -1.0);
    double const right = std::min(std::floor(x2), double(painter->device()->width()));
    if (right < left)
        return true;
    QRect const span(int(left), int(std::floor(a.y())), int(right - left) + 1, 1);
    painter->save();
    painter->resetTransform();
    painter->fillRect(span, colour);
    painter->restore();
    return true;
}

bool fillRectOutline(QPainter* painter, QRectF const& rect, QColor const& colour)
{
    QTransform const t = painter->transform();
    if (!rasterWithoutAntialiasing(painter) || t.isRotating() || !nearOne(t.m11()) || !nearOne(t.m22()))
        return false;
    QRectF const d = t.mapRect(rect.normalized());
    // The stroker places corners differently once it clips an edge at the device's border.
    QRectF const device(0, 0, painter->device()->width() - 1.01, painter->device()->height() - 1.01);
    if (d.width() < 1 || d.height() < 2 || !device.contains(d))
        return false;
    int const l = int(std::floor(d.left()));
    int const r = int(std::floor(d.right()));
    int const top = int(std::floor(d.top()));
    int const bottom = int(std::floor(d.bottom()));
    painter->save();
    painter->resetTransform();
    painter->fillRect(QRect(l, top, r - l + 1, 1), colour);
    painter->fillRect(QRect(l, bottom, r - l + 1, 1), colour);
    painter->fillRect(QRect(l, top, 1, bottom - top + 1), colour);
    painter->fillRect(QRect(r, top, 1, bottom - top + 1), colour);
    painter->restore();
    return true;
}

void paintInPixels(QPainter* painter)
{
    QPointF const origin = painter->transform().map(QPointF());
    painter->setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
}

} // namespace TimelineItems
