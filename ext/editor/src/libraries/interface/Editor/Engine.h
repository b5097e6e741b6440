#pragma once

namespace Timeline {
class View;
}

namespace Editor {

class Object;

// What the engine that owns editor records offers the editors.
class Engine
{
public:
    virtual ~Engine();

    virtual bool isLoadScheduled(Object const* object) const = 0;
    virtual bool isApplyScheduled(Object const* object) const = 0;
    virtual void discardApply(Object const* object) = 0;
    virtual void discardLoad(Object const* object) = 0;
    // Editors call this when the user changed a value; the apply comes later, once per burst.
    virtual void scheduleApply(Object const* object) = 0;
    // The engine's view of the timelines, whose clip view editors use for their clip edits.
    virtual Timeline::View* agent(Object const* object) = 0;
};

} // namespace Editor
