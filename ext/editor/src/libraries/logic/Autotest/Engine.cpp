#include "Autotest/Engine.h"

#include <Util/Scheduler.h>

namespace Autotest {

Controller::Engine::Engine(Controller& controller, Object* test)
    : PubSub::Agent("Autotest::Controller::Engine")
    , m_test(test)
    , m_controller(controller)
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<Engine>>(this, &Engine::scheduledProcess, 0))
{
    doAdd(m_test, true);
    PubSub::Subscriber<ExitRequest>::subscribe(m_test);
    processTypeChange(m_test);
    processStrings(m_test);
    // The first step runs on a later turn of the event loop, never inside the add request.
    m_scheduler->schedule();
}

Controller::Engine::~Engine()
{
    PubSub::Subscriber<ExitRequest>::unsubscribe(m_test);
    doRemove(m_test);
    delete m_test;
    m_scheduler->setEnabled(false);
    // Deleted from inside its own timer call when the run ends there.
    if (m_playing)
        m_scheduler.release()->deleteLater();
}

void Controller::Engine::notify(ExitRequest const&)
{
    m_stepQueue.clear();
}

void Controller::Engine::scheduledProcess()
{
    m_playing = true;
    while (!m_stepQueue.isEmpty())
        setAction(m_stepQueue.takeFirst());
    setAction(ActionType::ExitEditor);
    // Deletes this engine: nothing of it may be touched afterwards.
    m_controller.removeObject(m_test);
}

void Controller::Engine::setAction(ActionType action)
{
    Object edited(*m_test);
    edited.currentAction = action;
    doChange(m_test, &edited);
}

void Controller::Engine::changeRequested(Object* stored, Object* edited)
{
    processStrings(edited);
    if (edited->testType != stored->testType)
        processTypeChange(edited);
    ObjectViewBase::changeRequested(stored, edited);
}

void Controller::Engine::removeRequested(Object* test)
{
    m_controller.removeObject(test);
}

void Controller::Engine::processTypeChange(Object const* test)
{
    m_stepQueue.clear();
    switch (test->testType) {
    case TestType::ExportTimeMeasure:
        m_stepQueue << ActionType::OpenProject << ActionType::SetExportSettings << ActionType::StartExport;
        break;
    case TestType::CheckVideoEffects:
        m_stepQueue << ActionType::CheckVideoEffects;
        break;
    case TestType::CheckTransitions:
        m_stepQueue << ActionType::CheckTransitions;
        break;
    case TestType::OpenFiles:
        m_stepQueue << ActionType::OpenFiles;
        break;
    default:
        break;
    }
}

void Controller::Engine::processStrings(Object* test)
{
    auto take = [](Types::String const*& field, Types::String& kept) {
        QString const text = field ? QString(*field) : QString();
        static_cast<QString&>(kept) = text;
        field = &kept;
    };
    take(test->inputProject, m_inputProject);
    take(test->outputFile, m_outputFile);
    take(test->preset, m_preset);
    take(test->saveCheckPath, m_saveCheckPath);
}

} // namespace Autotest
