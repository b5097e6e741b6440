#include "Autotest/View.h"

namespace Autotest {

View::View()
{
    observerAdder().subscribeAll(objectTypeName());
}

View::~View()
{
    observerAdder().unsubscribeAll(objectTypeName());
}

Object const* View::testObject() const
{
    return knownObjects().empty() ? nullptr : knownObjects().begin()->first;
}

void View::autotestChanged(Object const* test, Object const* before, Object const* after)
{
    if (!test || !before || !after || before->currentAction == after->currentAction)
        return;
    stepChanged(test);
    runAction(after->currentAction, test);
}

void View::runAction(ActionType action, Object const* test)
{
    switch (action) {
    case ActionType::OpenProject:
        openProject(test);
        break;
    case ActionType::SetExportSettings:
        setExportSettings(test);
        break;
    case ActionType::StartExport:
        startExport(test);
        break;
    case ActionType::ExitEditor:
        exitEditor(test);
        break;
    case ActionType::CheckVideoEffects:
        checkVideoEffects(test);
        break;
    case ActionType::CheckTransitions:
        checkTransitions(test);
        break;
    case ActionType::OpenFiles:
        openFiles(test);
        break;
    default:
        break;
    }
}

void View::stepChanged(Object const*)
{ }

void View::openProject(Object const*)
{ }

void View::setExportSettings(Object const*)
{ }

void View::startExport(Object const*)
{ }

void View::exitEditor(Object const*)
{ }

void View::checkVideoEffects(Object const*)
{ }

void View::checkTransitions(Object const*)
{ }

void View::openFiles(Object const*)
{ }

} // namespace Autotest
