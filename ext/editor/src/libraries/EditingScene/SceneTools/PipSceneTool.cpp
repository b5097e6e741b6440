#include "PipSceneTool.h"

#include "MovableItem.h"
#include "SceneHelper.h"
#include "SceneToolGeometry.h"

#include <gfxbase/Transform.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>

#include <QGraphicsScene>

PipSceneTool::PipSceneTool(PipSceneTool::Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{ }

PipSceneTool::~PipSceneTool()
{
    reset();
}

namespace {

// The rectangle the placement's unit square stands for.
QRectF frameRect(QGraphicsItem const* item, SceneHelper const* helper)
{
    if (item && item->scene())
        return item->scene()->sceneRect();
    return helper && helper->scene() ? helper->scene()->sceneRect() : QRectF();
}

} // namespace

void PipSceneTool::load(SceneHelper* helper, MovableItem* item, QTransform const& placement)
{
    reset();
    m_helper = helper;
    m_item = item;
    // A placement with an element that is not a number shows nothing: it stands for the whole frame.
    m_loaded = SceneToolGeometry::isFinite(placement) ? placement : QTransform();
    if (!item)
        return;
    if (helper)
        helper->addItem(item);

    // The placement takes the content's unit square into the frame's; in the frame's own coordinates
    // that is FromUniform, after the content is laid over the frame. An item without content
    // stands for the frame.
    QRectF const frame = frameRect(item, helper);
    QRectF const content = item->contentRect();
    item->setTransformOriginPoint(content.center());
    if (!frame.isEmpty()) {
        QTransform const overFrame = content.isEmpty() ? QTransform() : SceneToolGeometry::rectToRect(content, frame);
        SceneToolGeometry::setSceneTransform(item, overFrame * Vorlix::Gfx::FromUniform(frame, m_loaded));
    }

    m_decoration = new GroupDecoration;
    if (helper)
        helper->addItem(m_decoration);
    QList<AbstractTool*> tools;
    if (m_mode == Rotating) {
        m_rotation = new RotationTool(m_decoration);
        tools << m_rotation;
    }
    tools << new ScaleTool(SceneToolGeometry::corners(), ScaleTool::KeepAspect, m_decoration)
          << new ScaleTool(SceneToolGeometry::edges(), ScaleTool::FreeAspect, m_decoration);
    m_decoration->setTools(tools);
    m_decoration->setStylingObject(helper ? helper->stylingObject() : nullptr);
    m_decoration->setItems({item});
    m_decoration->setZValue(item->zValue());

    connect(item, &MovableItem::itemMoved, this, &PipSceneTool::changed);
    connect(item, &MovableItem::geometryChanged, this, &PipSceneTool::changed);
    connect(m_decoration, &GroupDecoration::contentEdited, this, &PipSceneTool::changed);
    if (m_rotation) {
        connect(m_rotation, &RotationTool::angleChanged, this, &PipSceneTool::angleChanged);
        // An angle control reads the loaded angle.
        emit angleChanged();
    }
}

void PipSceneTool::reset()
{
    if (m_decoration) {
        disconnect(m_decoration, nullptr, this, nullptr);
        m_decoration->clear();
    }
    if (m_rotation)
        disconnect(m_rotation, nullptr, this, nullptr);
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    SceneToolGeometry::dispose(m_helper, m_decoration);
    SceneToolGeometry::dispose(m_helper, m_item);
    m_decoration = nullptr;
    m_rotation = nullptr;
    m_item = nullptr;
    m_loaded = QTransform();
}

QTransform PipSceneTool::transform() const
{
    if (!m_item)
        return {};
    // An item without area, or one scaled flat, has no placement to read: the loaded one stands.
    QRectF const frame = frameRect(m_item, m_helper);
    QRectF const content = m_item->contentRect();
    QTransform const scene = m_item->sceneTransform();
    if (frame.isEmpty() || content.isEmpty() || !scene.isInvertible())
        return m_loaded;
    // The item's scene transformation as if its content were the frame, in the frame's unit square.
    QTransform const placement = Vorlix::Gfx::ToUniform(frame, SceneToolGeometry::rectToRect(frame, content) * scene);
    return SceneToolGeometry::isFinite(placement) ? placement : m_loaded;
}

GroupDecoration* PipSceneTool::decoration() const
{
    return m_decoration;
}

MovableItem* PipSceneTool::item() const
{
    return m_item;
}

double PipSceneTool::angle() const
{
    return m_rotation ? m_rotation->angle() : 0.0;
}

void PipSceneTool::setAngle(double degrees)
{
    if (m_rotation)
        m_rotation->setAngle(degrees);
}
