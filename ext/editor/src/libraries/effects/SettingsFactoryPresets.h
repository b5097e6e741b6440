#pragma once

#include "Effect/Object.h"

#include <formatconf/FrameInfo.h>
#include <libSettings/Settings.h>
#include <procbase/ImplNames.h>

#include <memory>

namespace Effect::SettingsRows {

// A new settings record and the implementation that processes it; without a record, no answer.
struct Answer
{
    std::unique_ptr<Vorlix::Proc::Settings> settings;
    char const* implName = Vorlix::Proc::ImplNames::OGL;
};

// The settings of the kinds whose records name a preset (flying objects, bokeh, pop art, side by side,
// cutaway, lens flare, light leaks, vignette, colour filter), of the voice effects, the equalizer and
// the noise removal, and of the two masks; no answer for other ids, or for a record whose class is
// not the one its id names (logged).
Answer answerFor(Object const& record, Vorlix::Conf::FrameInfo const& frameInfo);

} // namespace Effect::SettingsRows
