#pragma once

#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Effect/Helper.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

namespace CompositionTest {

// The editor's controllers that build compositions, made in the order of the application's start-up and
// gone in the reverse; fixtures derive from it so that their own members go first.
struct Controllers
{
    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController sources;
    Composition::Controller compositions;
};

// The same for an export, which also needs the resource controller, made where the application makes it.
struct ExportControllers
{
    MediaTest::Rig rig;
    Resource::Controller resources;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController sources;
    Composition::Controller compositions;
};

} // namespace CompositionTest
