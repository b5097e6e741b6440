#include "gui/SlideshowMaster/SlideshowBuilder.h"

SlideshowBuilder::SlideshowBuilder(Timeline::Object const* timeline, QObject* parent)
    : QObject(parent)
    , m_timeline(timeline)
{ }

SlideshowBuilder::~SlideshowBuilder() = default;
