#pragma once

#include "Autotest/View.h"

#include <QMap>

namespace Autotest {

// Owner of the test runs: answers the parser's add request with an engine that plays the run's
// steps on a later turn of the event loop, then ends the run and removes it.
class Controller : public View
{
public:
    class Engine;

    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    // Forgets the run and deletes its engine; called by the engine itself.
    void removeObject(Object const* test);
    // Runs that have an engine.
    int runCount() const { return m_engines.size(); }

protected:
    void addRequested(Object* test) override;

private:
    QMap<Object const*, Engine*> m_engines;
};

} // namespace Autotest
