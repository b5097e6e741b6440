#pragma once

#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Device/Controller.h"
#include "Effect/Helper.h"
#include "MediaSource/SourceController.h"
#include "Playback/Controller.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

namespace PlaybackTest {

// The editor's controllers that play a composition, made in the order of the application's start-up
// and gone in the reverse; fixtures derive from it so that their own members go first.
struct Controllers
{
    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController sources;
    Composition::Controller compositions;
    Device::Controller devices;
    Playback::Controller playbacks;
    MediaTest::FileRequester files;
};

} // namespace PlaybackTest
