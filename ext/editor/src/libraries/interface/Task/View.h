#pragma once

#include "Task/ObjectViewBase.h"

namespace Task {

// Follows tasks on the GUI thread: one hook per field that changed, and one per state reached.
// Overrides the generic three-pointer change hook, so taskChanged(object, before, after) never runs here.
class View : public Details::ObjectViewBase
{
public:
    View();
    ~View() override;

protected:
    using Details::ObjectViewBase::changed;
    void changed(Task::Object const* task, Task::Object const* before, Task::Object const* after) override;

    virtual void typeChanged(Task::Object const* task);
    virtual void executorChanged(Task::Object const* task);
    virtual void progressChanged(Task::Object const* task);
    virtual void taskStarted(Task::Object const* task);
    virtual void taskCancelled(Task::Object const* task);
    virtual void taskFinished(Task::Object const* task);
    virtual void typeChanged() { }
    virtual void executorChanged() { }
    virtual void progressChanged() { }
    virtual void taskStarted() { }
    virtual void taskCancelled() { }
    virtual void taskFinished() { }
};

} // namespace Task
