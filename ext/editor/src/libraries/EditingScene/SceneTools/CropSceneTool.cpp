#include "CropSceneTool.h"

CropSceneTool::CropSceneTool(CropSceneTool::AspectMode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{ }

CropSceneTool::~CropSceneTool()
{
    reset();
}

void CropSceneTool::load(SceneHelper* helper, MovableItem* image, MovableItem* frame, QTransform const&)
{
    reset();
    m_helper = helper;
    m_image = image;
    m_frame = frame;
}

void CropSceneTool::reset()
{
    m_decoration = nullptr;
    m_image = nullptr;
    m_frame = nullptr;
}

QTransform CropSceneTool::transform() const
{
    return {};
}

double CropSceneTool::angle() const
{
    return 0;
}

void CropSceneTool::setAngle(double)
{
    emit changed();
}
