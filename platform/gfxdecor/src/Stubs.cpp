#include "Handle.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/PointTool.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/SizeTool.h>

#include <QPainter>
#include <QPainterPath>

AbstractTool::AbstractTool(QObject* parent) : QObject(parent) { }
AbstractTool::~AbstractTool() = default;
GroupDecoration* AbstractTool::decoration() const { return m_decoration; }
QList<QGraphicsItem*> AbstractTool::handles() const { return {}; }
bool AbstractTool::isDragging() const { return false; }
void AbstractTool::dragFinished(int) { }
int AbstractTool::addHandle(HandleShape, Qt::CursorShape) { return -1; }
void AbstractTool::placeHandle(int, QPointF const&, QPointF const&, double) { }
void AbstractTool::setHandleVisible(int, bool) { }
StylingObject const* AbstractTool::stylingObject() const { return nullptr; }
void AbstractTool::attach(GroupDecoration*, double) { }
void AbstractTool::detach() { }
void AbstractTool::relayout() { }
void AbstractTool::press(int, QPointF const&) { }
void AbstractTool::move(int, QPointF const&) { }
void AbstractTool::release(int) { }

GroupDecoration::GroupDecoration(QGraphicsItem* parent) : QGraphicsObject(parent) { }
GroupDecoration::~GroupDecoration() = default;
void GroupDecoration::setItems(QList<QGraphicsItem*> const& items) { m_items = items; }
QList<QGraphicsItem*> GroupDecoration::items() const { return m_items; }
void GroupDecoration::setTools(QList<AbstractTool*> const&) { }
QList<AbstractTool*> GroupDecoration::tools() const { return {}; }
void GroupDecoration::setStylingObject(StylingObject* style) { m_style = style; }
StylingObject* GroupDecoration::stylingObject() const { return m_style; }
void GroupDecoration::setBoundsVisible(bool visible) { m_boundsVisible = visible; }
bool GroupDecoration::boundsVisible() const { return m_boundsVisible; }
void GroupDecoration::clear() { m_items.clear(); }
QRectF GroupDecoration::frameRect() const { return m_frameRect; }
QTransform GroupDecoration::frameToScene() const { return m_frameToScene; }
QPolygonF GroupDecoration::sceneFrame() const { return {}; }
QRectF GroupDecoration::boundingRect() const { return m_bounds; }
void GroupDecoration::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*) { }
void GroupDecoration::updateGeometry() { }
QVariant GroupDecoration::itemChange(GraphicsItemChange change, QVariant const& value)
{
    return QGraphicsObject::itemChange(change, value);
}
void GroupDecoration::itemDestroyed(QObject*) { }
void GroupDecoration::scheduleUpdate() { }

RotationTool::RotationTool(QObject* parent) : AbstractTool(parent) { }
RotationTool::~RotationTool() = default;
double RotationTool::angle() const { return 0; }
void RotationTool::setAngle(double) { }
void RotationTool::createHandles() { }
void RotationTool::layoutHandles() { }
void RotationTool::dragStarted(int, QPointF const&) { }
bool RotationTool::dragMoved(int, QPointF const&) { return false; }

ScaleTool::ScaleTool(QSet<Qt::WindowFrameSection> const&, ScaleTool::AspectMode mode, QObject* parent)
    : AbstractTool(parent)
    , m_mode(mode)
{ }
ScaleTool::~ScaleTool() = default;
ScaleTool::AspectMode ScaleTool::aspectMode() const { return m_mode; }
QList<Qt::WindowFrameSection> ScaleTool::sections() const { return m_sections; }
QGraphicsItem* ScaleTool::handle(Qt::WindowFrameSection) const { return nullptr; }
QPointF ScaleTool::sectionPoint(QRectF const& rect, Qt::WindowFrameSection) { return rect.center(); }
Qt::WindowFrameSection ScaleTool::oppositeSection(Qt::WindowFrameSection section) { return section; }
void ScaleTool::createHandles() { }
void ScaleTool::layoutHandles() { }
void ScaleTool::dragStarted(int, QPointF const&) { }
bool ScaleTool::dragMoved(int, QPointF const&) { return false; }
QPair<double, double> ScaleTool::factors(Qt::WindowFrameSection, QRectF const&, QPointF const&, QSizeF const&) const
{
    return {1, 1};
}

SizeTool::SizeTool(QSet<Qt::WindowFrameSection> const& sections, ScaleTool::AspectMode mode, QObject* parent)
    : ScaleTool(sections, mode, parent)
{ }
SizeTool::~SizeTool() = default;
bool SizeTool::setItemSize(QGraphicsItem*, QSizeF const&, bool, bool) { return false; }
void SizeTool::dragStarted(int, QPointF const&) { }
bool SizeTool::dragMoved(int, QPointF const&) { return false; }

PointTool::PointTool(QGraphicsObject* target, QRectF const& bounds, QPointF const& position, QObject* parent)
    : AbstractTool(parent)
    , m_target(target)
    , m_bounds(bounds)
    , m_position(position)
{ }
PointTool::~PointTool() = default;
QGraphicsObject* PointTool::target() const { return m_target; }
QRectF PointTool::bounds() const { return m_bounds; }
QPointF PointTool::position() const { return m_position; }
void PointTool::setPosition(QPointF const& position) { m_position = position; }
void PointTool::setBounds(QRectF const& bounds) { m_bounds = bounds; }
void PointTool::createHandles() { }
void PointTool::layoutHandles() { }
void PointTool::dragStarted(int, QPointF const&) { }
bool PointTool::dragMoved(int, QPointF const&) { return false; }
QPointF PointTool::clamped(QPointF const& position) const { return position; }

namespace DrawUtils {
void paintFrame(QPainter*, QRectF const&, StylingObject const*, bool) { }
void paintFrame(QPainter*, QPolygonF const&, StylingObject const*, bool) { }
void paintPath(QPainter*, QPainterPath const&, StylingObject const*, bool) { }
QPen pen(StylingObject const*, StylingObject::Style, bool) { return QPen(); }
QBrush brush(StylingObject const*, StylingObject::Style, bool) { return QBrush(); }
int handleSize(StylingObject const*) { return 8; }
} // namespace DrawUtils
