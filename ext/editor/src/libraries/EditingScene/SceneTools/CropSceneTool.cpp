#include "CropSceneTool.h"

#include "MovableItem.h"
#include "SceneHelper.h"
#include "SceneToolGeometry.h"

#include <gfxbase/Transform.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/ScaleTool.h>

CropSceneTool::CropSceneTool(CropSceneTool::AspectMode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{ }

CropSceneTool::~CropSceneTool()
{
    reset();
}

void CropSceneTool::load(SceneHelper* helper, MovableItem* image, MovableItem* frame, QTransform const& crop)
{
    reset();
    m_helper = helper;
    m_image = image;
    m_frame = frame;
    // A crop with an element that is not a number shows nothing: it stands for no crop.
    m_loaded = SceneToolGeometry::isFinite(crop) ? crop : QTransform();
    if (!image || !frame)
        return;
    if (helper) {
        helper->addItem(image);
        helper->addItem(frame);
    }

    // The kept region turned by the crop's angle lies in the picture; the frame stays upright on the
    // scene, so the picture turns by that angle the other way.
    QRectF const picture = image->contentRect();
    QTransform const kept = SceneToolGeometry::keptRegionOfCrop(picture, m_loaded);
    image->setTransform(SceneToolGeometry::rotationAbout(picture.center(), -Vorlix::Gfx::ExtractRotation(kept)));
    image->setFlag(QGraphicsItem::ItemIsMovable, false);
    QRectF const content = frame->contentRect();
    if (!content.isEmpty() && !picture.isEmpty()) {
        SceneToolGeometry::setSceneTransform(
            frame, SceneToolGeometry::rectToRect(content, picture) * kept * image->sceneTransform());
    }

    m_decoration = new GroupDecoration;
    if (helper)
        helper->addItem(m_decoration);
    QList<AbstractTool*> tools;
    if (m_mode == FreeAspect)
        tools << new ScaleTool(SceneToolGeometry::edges(), ScaleTool::FreeAspect, m_decoration);
    if (m_mode == FreeAspect || m_mode == KeepAspect)
        tools << new ScaleTool(SceneToolGeometry::corners(), ScaleTool::KeepAspect, m_decoration);
    m_decoration->setTools(tools);
    m_decoration->setStylingObject(helper ? helper->stylingObject() : nullptr);
    m_decoration->setItems({frame});
    m_decoration->setZValue(frame->zValue());

    connect(m_decoration, &GroupDecoration::contentEdited, this, &CropSceneTool::changed);
    connect(frame, &MovableItem::itemMoved, this, &CropSceneTool::changed);
    connect(frame, &MovableItem::geometryChanged, this, &CropSceneTool::changed);
}

void CropSceneTool::reset()
{
    if (m_decoration) {
        disconnect(m_decoration, nullptr, this, nullptr);
        m_decoration->clear();
    }
    for (MovableItem* item : {m_image.data(), m_frame.data()}) {
        if (item)
            disconnect(item, nullptr, this, nullptr);
    }
    SceneToolGeometry::dispose(m_helper, m_decoration);
    SceneToolGeometry::dispose(m_helper, m_image);
    SceneToolGeometry::dispose(m_helper, m_frame);
    m_decoration = nullptr;
    m_image = nullptr;
    m_frame = nullptr;
    m_loaded = QTransform();
}

QTransform CropSceneTool::transform() const
{
    if (!m_image || !m_frame)
        return {};
    // A frame or picture without area, or one scaled flat, outlines no crop: the loaded one stands.
    QRectF const picture = m_image->contentRect();
    QRectF const frame = m_frame->contentRect();
    if (picture.isEmpty() || frame.isEmpty())
        return m_loaded;
    bool invertible = false;
    QTransform const sceneToPicture = m_image->sceneTransform().inverted(&invertible);
    if (!invertible)
        return m_loaded;
    // The picture's rectangle onto the frame, onto the scene, back into the picture: the kept region.
    QTransform const kept = SceneToolGeometry::rectToRect(picture, frame) * m_frame->sceneTransform() * sceneToPicture;
    if (!kept.isInvertible())
        return m_loaded;
    QTransform const crop = SceneToolGeometry::cropOfKeptRegion(picture, kept);
    return SceneToolGeometry::isFinite(crop) ? crop : m_loaded;
}

GroupDecoration* CropSceneTool::decoration() const
{
    return m_decoration;
}

MovableItem* CropSceneTool::imageItem() const
{
    return m_image;
}

MovableItem* CropSceneTool::frameItem() const
{
    return m_frame;
}

double CropSceneTool::angle() const
{
    return m_image ? Vorlix::Gfx::ExtractRotation(m_image->sceneTransform()) : 0.0;
}

void CropSceneTool::setAngle(double degrees)
{
    if (!m_image)
        return;
    m_image->setTransform(SceneToolGeometry::rotationAbout(m_image->contentRect().center(), degrees));
    emit changed();
}
