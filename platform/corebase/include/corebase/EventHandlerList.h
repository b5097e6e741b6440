#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace Vorlix::Core {

// Notifications run synchronously on the notifying thread, one at a time.
struct SyncExecutePolicy
{
    using Mutex = std::recursive_mutex;
};

// Observer list. Observers are not owned. A notification works on a copy of the list taken under the
// registration lock, so observers may register or unregister from inside a notification; the change
// applies to the next one.
template <class IObserver, class ExecutePolicy = SyncExecutePolicy>
class EventHandlerList
{
public:
    // Ignores null and observers already present.
    void RegisterEventHandler(IObserver* observer)
    {
        if (!observer)
            return;
        std::lock_guard<Mutex> lock(m_registration);
        if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
            m_observers.push_back(observer);
    }

    // Removes the observer, keeping the order of the others.
    void UnregisterEventHandler(IObserver* observer)
    {
        std::lock_guard<Mutex> lock(m_registration);
        const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
        if (found != m_observers.end())
            m_observers.erase(found);
    }

    // Calls `method` with `args` on every observer, in registration order.
    template <class Method, class... Args>
    void PerformForEachEventHandler(Method method, Args&&... args) const
    {
        const std::vector<IObserver*> observers = snapshot();
        std::lock_guard<Mutex> lock(m_execution);
        for (IObserver* observer : observers)
            std::invoke(method, observer, args...);
    }

    // Same, with the arguments bound by value for the whole walk.
    template <class Method, class... Args>
    void PerformAll(Method method, Args... args) const
    {
        PerformForEachEventHandler(method, args...);
    }

    // Calls `function(observer)` on every observer, in registration order.
    template <class Function>
    void ForEach(Function&& function) const
    {
        const std::vector<IObserver*> observers = snapshot();
        std::lock_guard<Mutex> lock(m_execution);
        for (IObserver* observer : observers)
            function(observer);
    }

    bool empty() const
    {
        std::lock_guard<Mutex> lock(m_registration);
        return m_observers.empty();
    }

    std::size_t size() const
    {
        std::lock_guard<Mutex> lock(m_registration);
        return m_observers.size();
    }

private:
    using Mutex = typename ExecutePolicy::Mutex;

    std::vector<IObserver*> snapshot() const
    {
        std::lock_guard<Mutex> lock(m_registration);
        return m_observers;
    }

    mutable Mutex m_registration;
    mutable Mutex m_execution;
    std::vector<IObserver*> m_observers;
};

// Public face of an observer list for classes that publish events.
template <class IObserver>
class EventPublisher
{
public:
    virtual ~EventPublisher() = default;

    virtual void RegisterEventHandler(IObserver* observer) { m_eventHandlers.RegisterEventHandler(observer); }
    virtual void UnregisterEventHandler(IObserver* observer) { m_eventHandlers.UnregisterEventHandler(observer); }

protected:
    EventHandlerList<IObserver, SyncExecutePolicy> m_eventHandlers;
};

} // namespace Vorlix::Core
