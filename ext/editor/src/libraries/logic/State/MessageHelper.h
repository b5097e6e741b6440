#pragma once

#include "PubSub/Subscriber.h"
#include "State/Controller.h"

namespace State {

// Receives the project-state requests for every timeline and calls the controller.
class Controller::MessageHelper : public PubSub::Subscriber<SaveLoad<Timeline::Object>, UndoRedo<Timeline::Object>,
                                      CopyPaste<Timeline::Object>, Transaction<Timeline::Object>>
{
public:
    explicit MessageHelper(Controller& controller);
    ~MessageHelper() override;

    void notify(SaveLoad<Timeline::Object> const& message) override;
    void notify(UndoRedo<Timeline::Object> const& message) override;
    void notify(CopyPaste<Timeline::Object> const& message) override;
    void notify(Transaction<Timeline::Object> const& message) override;

private:
    Controller& m_controller;
};

} // namespace State
