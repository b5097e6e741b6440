#pragma once

#include "Autotest/Object.h"
#include "Message/View.h"

namespace Autotest {

// An observer of the automated test runs, the base of each window's test driver. It observes every
// run as soon as one is published; when a run moves to another action it calls stepChanged and then
// the hook of the new action. The hooks do nothing here.
class View : public Message::View<Object>
{
public:
    View();
    ~View() override;

    // The observed run; null while none is.
    Object const* testObject() const;

    virtual void stepChanged(Object const* test);
    virtual void openProject(Object const* test);
    virtual void setExportSettings(Object const* test);
    virtual void startExport(Object const* test);
    virtual void exitEditor(Object const* test);
    virtual void checkVideoEffects(Object const* test);
    virtual void checkTransitions(Object const* test);
    virtual void openFiles(Object const* test);

protected:
    using Message::View<Object>::changed;
    void changed(Object const* test, Object const* before) override;

private:
    void runAction(Object const* test);
};

} // namespace Autotest
