#pragma once

#include "Autotest/Object.h"
#include "Message/TypedViewBase.h"
#include "Message/View.h"

namespace Autotest {

namespace Details {
// The generic view of test runs, its hooks and queries under autotest names.
class ObjectViewBase : public Message::View<Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, autotest, Object)
};
} // namespace Details

// An observer of the automated test runs, the base of each window's test driver. It observes every
// run as soon as one is published; when a run moves to another action it calls stepChanged and then
// the hook of the new action, which returns only once its step is complete. The hooks do nothing here.
class View : public Details::ObjectViewBase
{
public:
    View();
    ~View() override;

    // The observed run; null while none is.
    Object const* testObject() const;

    virtual void openProject(Object const* test);
    virtual void setExportSettings(Object const* test);
    virtual void startExport(Object const* test);
    virtual void exitEditor(Object const* test);
    virtual void checkVideoEffects(Object const* test);
    virtual void checkTransitions(Object const* test);
    virtual void openFiles(Object const* test);
    virtual void stepChanged(Object const* test);

protected:
    using Details::ObjectViewBase::autotestChanged;
    void autotestChanged(Object const* test, Object const* before, Object const* after) override;

private:
    void runAction(ActionType action, Object const* test);
};

} // namespace Autotest
