#include "gui/SlideshowMaster/SlideshowBuilder.h"

namespace {
int g_live = 0;
}

SlideshowBuilder::SlideshowBuilder(Timeline::Object const* timeline, QObject* parent)
    : QObject(parent)
    , m_timeline(timeline)
{
    ++g_live;
}

SlideshowBuilder::~SlideshowBuilder()
{
    --g_live;
}

int SlideshowBuilder::liveCount()
{
    return g_live;
}
