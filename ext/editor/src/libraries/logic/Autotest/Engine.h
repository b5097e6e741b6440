#pragma once

#include "Autotest/Controller.h"
#include "Autotest/ExitRequest.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"

#include <QList>

#include <memory>

namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Autotest {

// Plays one test run: owns the run, turns its type into a queue of steps and moves the run from
// step to step; every view of the run carries out each step before the next is taken.
class Controller::Engine : public Details::ObjectViewBase, public PubSub::Subscriber<ExitRequest>
{
public:
    Engine(Controller& controller, Object* test);
    ~Engine() override;

    void notify(ExitRequest const& message) override;
    void scheduledProcess();

    QList<ActionType> const& stepQueue() const { return m_stepQueue; }

protected:
    void changeRequested(Object* stored, Object* edited) override;
    void removeRequested(Object* test) override;

private:
    void processTypeChange(Object const* test);
    void processStrings(Object* test);
    void setAction(ActionType action);

    Object* m_test;
    Controller& m_controller;
    QList<ActionType> m_stepQueue;
    Types::String m_inputProject;
    Types::String m_outputFile;
    Types::String m_preset;
    Types::String m_saveCheckPath;
    std::unique_ptr<Vorlix::Util::Scheduler<Engine>> m_scheduler;
    bool m_playing = false;
};

} // namespace Autotest
