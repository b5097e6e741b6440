#pragma once

#include "Autotest/Object.h"
#include "Message/View.h"

namespace Autotest {

// An observer of the automated test runs: the autotest controller calls the actions of the views
// that observe a run. It observes every run as soon as one is published.
class View : public Message::View<Object>
{
public:
    View();
    ~View() override;

    // The observed run; null while none is.
    Object const* testObject() const;

    virtual void openProject(Object const* test);
    virtual void exitEditor(Object const* test);
    virtual void checkVideoEffects(Object const* test);
    virtual void checkTransitions(Object const* test);
    virtual void openFiles(Object const* test);
};

} // namespace Autotest
