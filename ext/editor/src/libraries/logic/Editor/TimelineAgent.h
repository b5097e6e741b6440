#pragma once

#include "Timeline/View.h"

namespace Editor {

// The editor engine's view of the timelines its records work on. Editors reach it through
// Editor::Engine::agent for their clip edits.
class TimelineAgent : public Timeline::View
{
public:
    TimelineAgent() = default;
    ~TimelineAgent() override = default;
};

} // namespace Editor
