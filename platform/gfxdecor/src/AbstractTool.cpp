#include "Handle.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/GroupDecoration.h>

#include <QGraphicsScene>

AbstractTool::AbstractTool(QObject* parent)
    : QObject(parent)
{ }

AbstractTool::~AbstractTool()
{
    detach();
}

GroupDecoration* AbstractTool::decoration() const
{
    return m_decoration;
}

QList<QGraphicsItem*> AbstractTool::handles() const
{
    QList<QGraphicsItem*> result;
    for (gfxdecor_detail::Handle* handle : m_handles)
        result.append(handle);
    return result;
}

bool AbstractTool::isDragging() const
{
    return m_dragged >= 0;
}

void AbstractTool::dragFinished(int)
{ }

int AbstractTool::addHandle(HandleShape shape, Qt::CursorShape cursor)
{
    if (!m_decoration)
        return -1;
    int const index = m_handles.size();
    m_handles.append(new gfxdecor_detail::Handle(this, index, shape == HandleShape::Circle, cursor, m_decoration));
    return index;
}

void AbstractTool::placeHandle(int index, QPointF const& pos, QPointF const& stem, double angle)
{
    if (index < 0 || index >= m_handles.size())
        return;
    gfxdecor_detail::Handle* handle = m_handles[index];
    handle->setPos(pos);
    handle->setStem(stem, angle);
    handle->setVisible(true);
}

void AbstractTool::setHandleVisible(int index, bool visible)
{
    if (index >= 0 && index < m_handles.size())
        m_handles[index]->setVisible(visible);
}

StylingObject const* AbstractTool::stylingObject() const
{
    return m_decoration ? m_decoration->stylingObject() : nullptr;
}

void AbstractTool::attach(GroupDecoration* decoration, double z)
{
    if (m_decoration != decoration) {
        detach();
        m_decoration = decoration;
        createHandles();
    }
    for (gfxdecor_detail::Handle* handle : m_handles)
        handle->setZValue(z);
    relayout();
}

void AbstractTool::detach()
{
    m_dragged = -1;
    m_changed = false;
    // The handles are children of the decoration; deleting one takes it off the decoration and the scene.
    QList<gfxdecor_detail::Handle*> handles;
    handles.swap(m_handles);
    for (gfxdecor_detail::Handle* handle : handles) {
        if (handle->scene() && handle->scene()->mouseGrabberItem() == handle)
            handle->ungrabMouse();
        handle->forgetTool();
        delete handle;
    }
    m_decoration = nullptr;
}

void AbstractTool::relayout()
{
    if (!m_decoration)
        return;
    double const size = DrawUtils::handleSize(stylingObject());
    for (gfxdecor_detail::Handle* handle : m_handles)
        handle->setSize(size);
    layoutHandles();
}

void AbstractTool::press(int index, QPointF const& scenePos)
{
    m_dragged = index;
    m_changed = false;
    dragStarted(index, scenePos);
}

void AbstractTool::move(int index, QPointF const& scenePos)
{
    if (m_dragged != index || !m_decoration)
        return;
    m_changed = dragMoved(index, scenePos);
    if (m_decoration)
        m_decoration->updateGeometry();
}

void AbstractTool::release(int index)
{
    if (m_dragged != index)
        return;
    dragFinished(index);
    bool const changed = m_changed;
    m_dragged = -1;
    m_changed = false;
    if (changed && m_decoration)
        emit m_decoration->contentEdited();
}
