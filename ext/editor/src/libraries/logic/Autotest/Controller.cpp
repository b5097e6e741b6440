#include "Autotest/Controller.h"

#include "Autotest/Engine.h"

namespace Autotest {

Controller::Controller()
    : PubSub::Agent("Autotest::Controller")
{
    ownerAdder().subscribeAll(objectTypeName());
}

Controller::~Controller()
{
    ownerAdder().unsubscribeAll(objectTypeName());
    // A run that never ended still ends its log; no step runs any more.
    QMap<Object const*, Engine*> const engines = m_engines;
    m_engines.clear();
    for (auto it = engines.begin(); it != engines.end(); ++it) {
        forget(it.key());
        delete it.value();
    }
}

void Controller::addRequested(Object* test)
{
    if (!test || m_engines.contains(test))
        return;
    m_engines.insert(test, new Engine(*this, test));
    observe(test);
}

void Controller::removeObject(Object const* test)
{
    forget(test);
    if (Engine* engine = m_engines.take(test))
        delete engine;
}

} // namespace Autotest
