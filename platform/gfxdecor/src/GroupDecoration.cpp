#include "Geometry.h"

#include <gfxdecor/AbstractTool.h>
#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/GroupDecoration.h>

#include <QGraphicsScene>
#include <QMetaMethod>
#include <QPainter>

using gfxdecor_detail::contentRectOf;

GroupDecoration::GroupDecoration(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    // A drag inside the frame belongs to the items under it; only the handles take the mouse.
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemSendsGeometryChanges);
    setFlag(ItemSendsScenePositionChanges);
}

GroupDecoration::~GroupDecoration()
{
    // Before the item part goes, the tools delete their handles; nothing is laid out any more.
    m_clearing = true;
    clear();
}

void GroupDecoration::setItems(QList<QGraphicsItem*> const& items)
{
    for (QMetaObject::Connection const& connection : qAsConst(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();
    m_objects.clear();
    m_items.clear();

    for (QGraphicsItem* item : items) {
        if (!item || item == this || m_items.contains(item))
            continue;
        m_items.append(item);
        QGraphicsObject* object = item->toGraphicsObject();
        if (!object)
            continue;
        m_objects.insert(object, item);
        m_itemConnections.append(connect(object, &QObject::destroyed, this, &GroupDecoration::itemDestroyed));
        m_itemConnections.append(connect(object, &QGraphicsObject::xChanged, this, &GroupDecoration::updateGeometry));
        m_itemConnections.append(connect(object, &QGraphicsObject::yChanged, this, &GroupDecoration::updateGeometry));
        m_itemConnections.append(
            connect(object, &QGraphicsObject::rotationChanged, this, &GroupDecoration::updateGeometry));
        m_itemConnections.append(
            connect(object, &QGraphicsObject::scaleChanged, this, &GroupDecoration::updateGeometry));
        // Items of the editing scene announce moves and changes of their shape with signals of their own.
        QMetaMethod const follow = metaObject()->method(metaObject()->indexOfSlot("updateGeometry()"));
        for (char const* signal : {"itemMoved()", "geometryChanged()"}) {
            int const index = object->metaObject()->indexOfSignal(signal);
            if (index >= 0)
                m_itemConnections.append(connect(object, object->metaObject()->method(index), this, follow));
        }
    }
    stackOverItems();
    updateGeometry();
}

void GroupDecoration::stackOverItems()
{
    // Handles lie over the items even when the decoration came to the scene first, so that a press on a
    // handle never reaches a movable item under it. Only siblings can be restacked; z values still rule.
    if (!scene())
        return;
    for (QGraphicsItem* item : qAsConst(m_items)) {
        if (item->scene() == scene() && item->parentItem() == parentItem())
            item->stackBefore(this);
    }
}

QList<QGraphicsItem*> GroupDecoration::items() const
{
    return m_items;
}

void GroupDecoration::setTools(QList<AbstractTool*> const& tools)
{
    QList<QPointer<AbstractTool>> next;
    for (AbstractTool* tool : tools) {
        if (!tool)
            continue;
        bool duplicate = false;
        for (QPointer<AbstractTool> const& kept : qAsConst(next))
            duplicate = duplicate || kept == tool;
        if (!duplicate)
            next.append(tool);
    }
    for (QPointer<AbstractTool> const& tool : qAsConst(m_tools)) {
        if (tool && !next.contains(tool))
            tool->detach();
    }
    m_tools = next;
    for (int i = 0; i < m_tools.size(); ++i) {
        AbstractTool* tool = m_tools[i];
        GroupDecoration* previous = tool->decoration();
        if (previous && previous != this) {
            // A tool shows on one decoration at a time.
            previous->m_tools.removeAll(tool);
            tool->detach();
        }
        // A later tool's handles lie over an earlier one's.
        tool->attach(this, i);
    }
}

QList<AbstractTool*> GroupDecoration::tools() const
{
    QList<AbstractTool*> result;
    for (QPointer<AbstractTool> const& tool : m_tools) {
        if (tool)
            result.append(tool);
    }
    return result;
}

void GroupDecoration::setStylingObject(StylingObject* style)
{
    m_style = style;
    for (AbstractTool* tool : tools())
        tool->relayout();
    update();
}

StylingObject* GroupDecoration::stylingObject() const
{
    return m_style;
}

void GroupDecoration::setBoundsVisible(bool visible)
{
    if (visible == m_boundsVisible)
        return;
    m_boundsVisible = visible;
    update();
}

bool GroupDecoration::boundsVisible() const
{
    return m_boundsVisible;
}

void GroupDecoration::clear()
{
    setTools({});
    setItems({});
}

QRectF GroupDecoration::frameRect() const
{
    return m_frameRect;
}

QTransform GroupDecoration::frameToScene() const
{
    return m_frameToScene;
}

QPolygonF GroupDecoration::sceneFrame() const
{
    if (m_items.isEmpty())
        return {};
    return m_frameToScene.map(QPolygonF(m_frameRect).mid(0, 4));
}

QRectF GroupDecoration::boundingRect() const
{
    return m_bounds;
}

void GroupDecoration::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    if (!m_boundsVisible || m_items.isEmpty())
        return;
    DrawUtils::paintFrame(painter, mapFromScene(sceneFrame()), m_style, false);
}

void GroupDecoration::updateGeometry()
{
    if (m_clearing)
        return;
    QRectF rect;
    QTransform toScene;
    if (m_items.size() == 1) {
        rect = contentRectOf(m_items.first());
        toScene = m_items.first()->sceneTransform();
    } else {
        for (QGraphicsItem* item : qAsConst(m_items))
            rect |= item->mapToScene(contentRectOf(item)).boundingRect();
    }
    if (rect != m_frameRect || toScene != m_frameToScene) {
        m_frameRect = rect;
        m_frameToScene = toScene;
        QRectF const bounds
            = m_items.isEmpty() ? QRectF() : mapFromScene(sceneFrame()).boundingRect().adjusted(-1, -1, 1, 1);
        if (bounds != m_bounds) {
            prepareGeometryChange();
            m_bounds = bounds;
        }
        update();
    }
    for (AbstractTool* tool : tools())
        tool->relayout();
}

QVariant GroupDecoration::itemChange(GraphicsItemChange change, QVariant const& value)
{
    if (change == ItemSceneHasChanged) {
        disconnect(m_sceneConnection);
        // Items may change in ways no signal tells (a new transformation): the scene's change report
        // catches those; the frame is compared first, so following it settles at once.
        if (QGraphicsScene* current = scene())
            m_sceneConnection = connect(current, &QGraphicsScene::changed, this, &GroupDecoration::scheduleUpdate);
        stackOverItems();
    } else if (change == ItemParentHasChanged) {
        stackOverItems();
    } else if (change == ItemScenePositionHasChanged || change == ItemTransformHasChanged
        || change == ItemPositionHasChanged) {
        updateGeometry();
    }
    return QGraphicsObject::itemChange(change, value);
}

void GroupDecoration::itemDestroyed(QObject* object)
{
    QGraphicsItem* item = m_objects.take(object);
    if (!item)
        return;
    m_items.removeAll(item);
    updateGeometry();
}

void GroupDecoration::scheduleUpdate()
{
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updateQueued = false;
            updateGeometry();
        },
        Qt::QueuedConnection);
}
