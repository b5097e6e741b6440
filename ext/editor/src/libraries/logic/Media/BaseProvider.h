#pragma once

#include <map>
#include <set>

namespace Media {

class Controller;

// Bookkeeping shared by the media controller's providers: which engine serves which object, and
// which background jobs (parsers, decoders) run for which engine.
template <class Engine, class Object, class Executor> class BaseProvider
{
public:
    explicit BaseProvider(Controller& controller)
        : m_controller(controller)
    { }
    virtual ~BaseProvider() = default;

    bool holdsWork() const { return !executorToEngine.empty() || !objectToEngine.empty(); }

    std::map<Engine*, Object const*> engineToObject;
    std::map<Object const*, Engine*> objectToEngine;
    std::map<Executor*, Engine*> executorToEngine;
    std::map<Engine*, std::set<Executor*>> engineToExecutors;

protected:
    void track(Executor* executor, Engine* engine)
    {
        executorToEngine[executor] = engine;
        engineToExecutors[engine].insert(executor);
    }

    // Forgets a job whose task finished or was cancelled.
    void finalize(Executor* executor)
    {
        auto it = executorToEngine.find(executor);
        if (it == executorToEngine.end())
            return;
        auto set = engineToExecutors.find(it->second);
        if (set != engineToExecutors.end()) {
            set->second.erase(executor);
            if (set->second.empty())
                engineToExecutors.erase(set);
        }
        executorToEngine.erase(it);
    }

    // Cancels every job of the engine; their results never come back.
    void cancel(Engine* engine);

    Controller& m_controller;
};

} // namespace Media

#include "Media/Controller.h"

namespace Media {

template <class Engine, class Object, class Executor>
void BaseProvider<Engine, Object, Executor>::cancel(Engine* engine)
{
    auto it = engineToExecutors.find(engine);
    if (it == engineToExecutors.end())
        return;
    std::set<Executor*> const executors = it->second;
    for (Executor* executor : executors) {
        m_controller.cancel(executor);
        finalize(executor);
    }
}

} // namespace Media
