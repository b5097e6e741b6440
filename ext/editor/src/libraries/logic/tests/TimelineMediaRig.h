#pragma once

#include "MediaTestSupport.h"

#include "Composition/BaseController.h"
#include "Effect/Helper.h"
#include "Resource/Controller.h"
#include "Timeline/Controller.h"

namespace MediaTest {

// The real controllers between a media file and the clips made of it: the media rig with the resource,
// composition and timeline owners and the effect helper the timeline asks.
struct TimelineRig : Rig
{
    Resource::Controller resources;
    Composition::BaseController compositions;
    Effect::Helper helper;
    Timeline::Controller timelines;
};

} // namespace MediaTest
