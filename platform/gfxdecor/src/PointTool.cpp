#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/PointTool.h>

#include <QGraphicsObject>

PointTool::PointTool(QGraphicsObject* target, QRectF const& bounds, QPointF const& position, QObject* parent)
    : AbstractTool(parent)
    , m_target(target)
    , m_bounds(bounds.normalized())
{
    m_position = clamped(position);
    if (target) {
        // The handle follows its target, which need not be one of the decorated items.
        auto follow = [this] {
            if (decoration())
                layoutHandles();
        };
        connect(target, &QGraphicsObject::xChanged, this, follow);
        connect(target, &QGraphicsObject::yChanged, this, follow);
        connect(target, &QGraphicsObject::rotationChanged, this, follow);
        connect(target, &QGraphicsObject::scaleChanged, this, follow);
        connect(target, &QObject::destroyed, this, follow);
    }
}

PointTool::~PointTool() = default;

QGraphicsObject* PointTool::target() const
{
    return m_target;
}

QRectF PointTool::bounds() const
{
    return m_bounds;
}

QPointF PointTool::position() const
{
    return m_position;
}

void PointTool::setPosition(QPointF const& position)
{
    m_position = clamped(position);
    if (decoration())
        layoutHandles();
}

void PointTool::setBounds(QRectF const& bounds)
{
    m_bounds = bounds.normalized();
    setPosition(m_position);
}

void PointTool::createHandles()
{
    addHandle(HandleShape::Circle, Qt::SizeAllCursor);
}

void PointTool::layoutHandles()
{
    if (!m_target || !m_target->scene()) {
        setHandleVisible(0, false);
        return;
    }
    placeHandle(0, decoration()->mapFromScene(m_target->mapToScene(m_position)));
}

void PointTool::dragStarted(int, QPointF const& scenePos)
{
    m_startPosition = m_position;
    m_grabOffset = m_target ? m_position - m_target->mapFromScene(scenePos) : QPointF();
}

bool PointTool::dragMoved(int, QPointF const& scenePos)
{
    if (!m_target)
        return false;
    QPointF const next = clamped(m_target->mapFromScene(scenePos) + m_grabOffset);
    if (next != m_position) {
        m_position = next;
        layoutHandles();
        emit positionChanged(m_position);
    }
    return m_position != m_startPosition;
}

QPointF PointTool::clamped(QPointF const& position) const
{
    if (!m_bounds.isValid() && m_bounds.isNull())
        return position;
    return QPointF(qBound(m_bounds.left(), position.x(), m_bounds.right()),
        qBound(m_bounds.top(), position.y(), m_bounds.bottom()));
}
