#include "PipSceneTool.h"

PipSceneTool::PipSceneTool(PipSceneTool::Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{ }

PipSceneTool::~PipSceneTool()
{
    reset();
}

void PipSceneTool::load(SceneHelper* helper, MovableItem* item, QTransform const&)
{
    reset();
    m_helper = helper;
    m_item = item;
}

void PipSceneTool::reset()
{
    m_decoration = nullptr;
    m_rotation = nullptr;
    m_item = nullptr;
}

QTransform PipSceneTool::transform() const
{
    return {};
}

double PipSceneTool::angle() const
{
    return 0;
}

void PipSceneTool::setAngle(double)
{ }
