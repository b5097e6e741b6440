#include "util/Autotest/View.h"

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

void View::openProject(Object const*)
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
