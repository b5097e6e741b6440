#include <gfxdecor/DrawUtils.h>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// The look without a styling object: a white line on a wider dark one, white handles.
QPen defaultPen(StylingObject::Style which, bool highlighted)
{
    QPen pen;
    pen.setCosmetic(true);
    switch (which) {
    case StylingObject::Frame:
        pen.setColor(highlighted ? QColor(255, 210, 0) : QColor(Qt::white));
        pen.setWidthF(1);
        break;
    case StylingObject::FrameBase:
        pen.setColor(QColor(0, 0, 0, 160));
        pen.setWidthF(3);
        break;
    case StylingObject::Handle:
        pen.setColor(highlighted ? QColor(255, 210, 0) : QColor(Qt::black));
        pen.setWidthF(1);
        break;
    case StylingObject::Guide:
        pen.setColor(QColor(Qt::white));
        pen.setWidthF(1);
        pen.setStyle(Qt::DashLine);
        break;
    case StylingObject::Shading:
        pen = QPen(Qt::NoPen);
        break;
    }
    return pen;
}

QBrush defaultBrush(StylingObject::Style which, bool highlighted)
{
    switch (which) {
    case StylingObject::Handle:
        return highlighted ? QBrush(QColor(255, 210, 0)) : QBrush(Qt::white);
    case StylingObject::Shading:
        return QBrush(QColor(0, 0, 0, 128));
    default:
        return QBrush();
    }
}

// Pens that do not scale with the item's transformation: frames stay thin lines on screen however far a
// frame item is scaled.
QPen onScreen(QPen pen)
{
    pen.setCosmetic(true);
    return pen;
}

void paintFramePath(QPainter* painter, QPainterPath const& path, StylingObject const* style, bool highlighted)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(DrawUtils::brush(style, StylingObject::Frame, highlighted));
    painter->drawPath(path);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(onScreen(DrawUtils::pen(style, StylingObject::FrameBase, highlighted)));
    painter->drawPath(path);
    painter->setPen(onScreen(DrawUtils::pen(style, StylingObject::Frame, highlighted)));
    painter->drawPath(path);
    painter->restore();
}

} // namespace

namespace DrawUtils {

void paintFrame(QPainter* painter, QRectF const& rect, StylingObject const* style, bool highlighted)
{
    QPainterPath path;
    path.addRect(rect);
    paintFramePath(painter, path, style, highlighted);
}

void paintFrame(QPainter* painter, QPolygonF const& polygon, StylingObject const* style, bool highlighted)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    paintFramePath(painter, path, style, highlighted);
}

void paintPath(QPainter* painter, QPainterPath const& path, StylingObject const* style, bool highlighted)
{
    if (!painter)
        return;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(onScreen(pen(style, StylingObject::Guide, highlighted)));
    painter->drawPath(path);
    painter->restore();
}

QPen pen(StylingObject const* style, StylingObject::Style which, bool highlighted)
{
    return style ? style->pen(which, highlighted) : defaultPen(which, highlighted);
}

QBrush brush(StylingObject const* style, StylingObject::Style which, bool highlighted)
{
    return style ? style->brush(which, highlighted) : defaultBrush(which, highlighted);
}

int handleSize(StylingObject const* style)
{
    int const size = style ? style->handleSize() : 0;
    return size > 0 ? size : 8;
}

} // namespace DrawUtils
