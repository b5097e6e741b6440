#pragma once

#include "Message/Types.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Message {

namespace Details {
// Logs an edit whose commit failed while another exception was unwinding the stack.
void logFailedCommit(std::exception const* error);
} // namespace Details

// Observable view of records of type T. One view in the system owns a record and applies the add,
// change and remove requests of the others, publishing what it did; every other view that knows
// the record observes it and is told through its hooks. Observers keep no copies.
template <class T> class View : protected virtual PubSub::Agent
{
public:
    class SetterChain;
    class Observer;
    class Owner;
    // A known object: the stored object when this view owns it (null when it only observes it), and
    // its routing part, taken while it was alive, so that a view can still let go of an object that
    // died without telling it.
    struct Entry
    {
        T* owned;
        PubSub::Object const* routing;
    };
    using Table = std::map<T const*, Entry>;
    using ChangeSet = typename ChangeSetOf<T>::type;

    View();
    // Observes `object` when it is not null.
    explicit View(T const* object);
    View(View const&) = delete;
    View& operator=(View const&) = delete;
    virtual ~View();

    void observe(T const* object);
    // Stops knowing the object, observed or owned. Publishes nothing.
    void forget(T const* object);
    // An open edit of `object`; of the first known object when null; of a new record when the view
    // knows none (committed as an addition).
    SetterChain change(T const* object);

    void doAdd(T* object, bool asOwner);
    // `spare`: the caller drops `edited` right after, and the owner may take its content.
    void doChange(T const* object, T* edited, bool spare = false);
    void doRemove(T const* object);
    // An owner that changed a stored object itself: its own change hook, then the notification with what changed
    // and, when it has one, the previous state.
    void doApplied(T* stored, T const* before, ChangeSet const& changes);

    bool knows(T const* object) const { return m_table.count(object) != 0; }
    // The stored object when this view owns `object`, null when it only observes it or does not know it.
    T* ownedPointer(T const* object) const;
    Table const& knownObjects() const { return m_table; }

    // Records that an addition from a setter chain gave to this view. The view deletes them when they
    // leave it; an owner class that wants to decide their fate itself takes them here.
    std::unique_ptr<T> releaseAdopted(T const* object);
    bool holdsAdopted(T const* object) const { return m_adopted.count(object) != 0; }

    // Subscribed to all objects of the type, these make the view observe every added object, or
    // accept every add request, of the type.
    PubSub::Details::SubscriberBase& observerAdder();
    PubSub::Details::SubscriberBase& ownerAdder();
    static char const* objectTypeName() { return typeid(T).name(); }

protected:
    virtual void added(T const* object);
    virtual void removed(T const* object);
    virtual void changed(T const* object, T const* before);
    virtual void changed(T const* object, T const* before, T const* after);
    virtual void added() { }
    virtual void removed() { }
    virtual void changed() { }
    virtual void changed(T const* object);
    // A change told by what it changed: by default the change hooks above, with the previous state.
    virtual void changedBy(T const* object, ChangeSet const& changes);
    // Owner side of the requests: record the result and publish it. Owner classes override these
    // to refuse requests or keep indexes of their own, and call them to apply what they accept.
    virtual void addRequested(T* object);
    virtual void changeRequested(T* stored, T* edited);
    virtual void removeRequested(T* object);

private:
    class Busy;

    void additionSequence(T const* object);
    void changeSequence(T const* object, T const* before);
    void removalSequence(T const* object);
    void publishAdded(T* object);
    void retire(T const* object);
    void requestAddition(std::unique_ptr<T> object);

    void observerAdded(T* object);
    void observerChanged(T* object, T const* before, ChangeSet const* changes);
    void observerRemoved(T* object);
    void ownerAdd(T* object);
    void ownerChange(T const* object, T* edited, bool spare);
    void ownerRemove(T const* object);
    // The owner part, made when first needed: most views only observe.
    Owner& owner();

    // Setter-chain additions waiting for an owner, innermost last.
    static std::vector<std::unique_ptr<T>*>& pendingAdditions()
    {
        static std::vector<std::unique_ptr<T>*> pending;
        return pending;
    }

    std::unique_ptr<Observer> m_observer;
    std::unique_ptr<Owner> m_owner;
    Table m_table;
    std::map<T const*, std::unique_ptr<T>> m_adopted;
    std::vector<std::unique_ptr<T>> m_retired;
    int m_busy = 0;
};

// Observer part: receives the notifications of observed objects and publishes requests.
template <class T>
class View<T>::Observer : public PubSub::Subscriber<Types::Added<T>, Types::Changed<T>, Types::Removed<T>>,
                          public PubSub::Publisher<Types::Add<T>, Types::Change<T>, Types::Remove<T>>
{
public:
    class Adder : public PubSub::Subscriber<Types::Added<T>>
    {
    public:
        explicit Adder(View& view)
            : PubSub::Agent(static_cast<PubSub::Agent const&>(view), PubSub::Agent::serving)
            , m_view(&view)
        { }
        ~Adder() override
        {
            if (this->isSubscribed(View::objectTypeName()))
                this->unsubscribeAll(View::objectTypeName());
        }
        void notify(Types::Added<T> const& message) override
        {
            if (!m_view->m_observer->isSubscribed(message.object))
                m_view->observerAdded(message.object);
        }

    private:
        View* m_view;
    };

    explicit Observer(View& view)
        : PubSub::Agent(static_cast<PubSub::Agent const&>(view), PubSub::Agent::serving)
        , m_view(view)
    { }
    void notify(Types::Added<T> const& message) override { m_view.observerAdded(message.object); }
    void notify(Types::Changed<T> const& message) override
    {
        m_view.observerChanged(message.object, message.before, message.changes);
    }
    void notify(Types::Removed<T> const& message) override { m_view.observerRemoved(message.object); }
    // Made when first asked for: it hears nothing until it is subscribed.
    Adder& adder()
    {
        if (!m_adder)
            m_adder = std::make_unique<Adder>(m_view);
        return *m_adder;
    }

private:
    View& m_view;
    std::unique_ptr<Adder> m_adder;
};

// Owner part: receives the requests for owned objects and publishes what was done.
template <class T>
class View<T>::Owner : public PubSub::Subscriber<Types::Add<T>, Types::Change<T>, Types::Remove<T>>,
                       public PubSub::Publisher<Types::Added<T>, Types::Changed<T>, Types::Removed<T>>
{
public:
    class Adder : public PubSub::Subscriber<Types::Add<T>>
    {
    public:
        explicit Adder(View& view)
            : PubSub::Agent(static_cast<PubSub::Agent const&>(view), PubSub::Agent::serving)
            , m_view(&view)
        { }
        ~Adder() override
        {
            if (this->isSubscribed(View::objectTypeName()))
                this->unsubscribeAll(View::objectTypeName());
        }
        // Requests for objects the view owns are its owner part's.
        void notify(Types::Add<T> const& message) override
        {
            if (!m_view->m_owner->isSubscribed(message.item))
                m_view->ownerAdd(message.item);
        }

    private:
        View* m_view;
    };

    explicit Owner(View& view)
        : PubSub::Agent(static_cast<PubSub::Agent const&>(view), PubSub::Agent::serving)
        , m_view(view)
    { }
    void notify(Types::Add<T> const& message) override { m_view.ownerAdd(message.item); }
    void notify(Types::Change<T> const& message) override
    {
        m_view.ownerChange(message.object, message.edited, message.spare);
    }
    void notify(Types::Remove<T> const& message) override { m_view.ownerRemove(message.item); }
    // Made when first asked for: it hears nothing until it is subscribed.
    Adder& adder()
    {
        if (!m_adder)
            m_adder = std::make_unique<Adder>(m_view);
        return *m_adder;
    }

private:
    View& m_view;
    std::unique_ptr<Adder> m_adder;
};

// One open edit. Setters work on the chain's copy; the edit is committed when the chain is
// destroyed, changed or not: a change request (or change) with a source, an addition without one.
template <class T> class View<T>::SetterChain
{
public:
    // An edit of `source`; without one, of a new default record that is added on commit.
    SetterChain(View* view, T const* source);
    // The addition of an existing object: an add request that keeps the caller's pointer, or, for
    // an owner, the direct addition of its own object.
    SetterChain(View* view, T* object, bool asOwner);
    SetterChain(SetterChain&& other);
    SetterChain(SetterChain const&) = delete;
    SetterChain& operator=(SetterChain const&) = delete;
    SetterChain& operator=(SetterChain&&) = delete;
    // Handler exceptions reach the caller, unless the chain dies while another exception unwinds.
    ~SetterChain() noexcept(false);

    T* operator->() const { return m_edited; }
    T& operator*() const { return *m_edited; }
    T* edited() const { return m_edited; }
    T const* source() const { return m_source; }
    bool isActive() const { return m_active; }
    bool isOwner() const { return m_owner; }

private:
    void commit();

    View* m_view;
    bool m_active;
    bool m_owner;
    T const* m_source;
    T* m_edited;
    std::optional<T> m_copy;
    // A new record to add: on the heap, so that the owner that accepts it can keep it.
    std::unique_ptr<T> m_fresh;
    int m_uncaught;
};

// Nesting of the view's own operations: records leaving the view are deleted only when its
// outermost operation ends, so hooks and callers further up still see them.
template <class T> class View<T>::Busy
{
public:
    explicit Busy(View& view)
        : m_view(view)
    {
        ++m_view.m_busy;
    }
    ~Busy()
    {
        if (--m_view.m_busy == 0 && !m_view.m_retired.empty()) {
            auto retired = std::move(m_view.m_retired);
            m_view.m_retired.clear();
        }
    }

private:
    View& m_view;
};

// ---------------------------------------------------------------------------------------------

template <class T>
View<T>::View()
    : m_observer(std::make_unique<Observer>(*this))
{ }

template <class T>
View<T>::View(T const* object)
    : View()
{
    if (object)
        observe(object);
}

template <class T> View<T>::~View()
{
    // Only this class's own hooks run here, and nothing is published.
    while (!m_table.empty())
        forget(m_table.begin()->first);
    m_retired.clear();
    m_adopted.clear();
}

template <class T> void View<T>::added(T const*)
{
    added();
}

template <class T> void View<T>::removed(T const*)
{
    removed();
}

template <class T> void View<T>::changed(T const*, T const*)
{ }

template <class T> void View<T>::changed(T const*, T const*, T const*)
{ }

template <class T> void View<T>::changed(T const*)
{ }

template <class T> void View<T>::changedBy(T const* object, ChangeSet const& changes)
{
    if constexpr (!std::is_same_v<ChangeSet, NoChangeSet>)
        ChangeSetOf<T>::withBefore(*object, changes, [this, object](T const* before) { changeSequence(object, before); });
}

template <class T> T* View<T>::ownedPointer(T const* object) const
{
    auto it = m_table.find(object);
    return it == m_table.end() ? nullptr : it->second.owned;
}

template <class T> std::unique_ptr<T> View<T>::releaseAdopted(T const* object)
{
    auto it = m_adopted.find(object);
    if (it == m_adopted.end())
        return {};
    std::unique_ptr<T> released = std::move(it->second);
    m_adopted.erase(it);
    return released;
}

template <class T> PubSub::Details::SubscriberBase& View<T>::observerAdder()
{
    return m_observer->adder();
}

template <class T> PubSub::Details::SubscriberBase& View<T>::ownerAdder()
{
    return owner().adder();
}

template <class T> typename View<T>::Owner& View<T>::owner()
{
    // Hears nothing until it is subscribed, so it may come late.
    if (!m_owner)
        m_owner = std::make_unique<Owner>(*this);
    return *m_owner;
}

template <class T> void View<T>::additionSequence(T const* object)
{
    T const empty {};
    added(object);
    changed(object, &empty, object);
    changed(object);
    changed();
}

template <class T> void View<T>::changeSequence(T const* object, T const* before)
{
    changed(object, before, object);
    changed(object, before);
    changed(object);
    changed();
}

template <class T> void View<T>::removalSequence(T const* object)
{
    T const empty {};
    changed(object, object, &empty);
    changed(object);
    changed();
    removed(object);
}

template <class T> void View<T>::publishAdded(T* object)
{
    // The owner that announces a setter chain's new record takes it.
    auto& pending = pendingAdditions();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        std::unique_ptr<T>& slot = **it;
        if (slot && slot.get() == object) {
            m_adopted[object] = std::move(slot);
            break;
        }
    }
    owner().publish(Types::Added<T>(object));
}

template <class T> void View<T>::retire(T const* object)
{
    if (std::unique_ptr<T> adopted = releaseAdopted(object))
        m_retired.push_back(std::move(adopted));
}

template <class T> void View<T>::observe(T const* object)
{
    // Observing a known object would lose the view's ownership of it or repeat its hooks.
    if (!object || knows(object))
        return;
    Busy busy(*this);
    m_table[object] = Entry {nullptr, object};
    m_observer->subscribe(object);
    additionSequence(object);
}

template <class T> void View<T>::forget(T const* object)
{
    auto it = m_table.find(object);
    if (it == m_table.end())
        return;
    Busy busy(*this);
    const bool owned = it->second.owned != nullptr;
    PubSub::Object const* routing = it->second.routing;
    m_table.erase(it);
    m_observer->unsubscribe(routing);
    if (owned && m_owner)
        m_owner->unsubscribe(routing);
    removalSequence(object);
    if (owned)
        retire(object);
}

template <class T> typename View<T>::SetterChain View<T>::change(T const* object)
{
    if (!object && !m_table.empty())
        object = m_table.begin()->first;
    return SetterChain(this, object);
}

template <class T> void View<T>::doAdd(T* object, bool asOwner)
{
    if (!object)
        return;
    Busy busy(*this);
    if (asOwner) {
        m_table[object] = Entry {object, object};
        additionSequence(object);
        owner().subscribe(object);
        publishAdded(object);
    } else {
        // So that the owner's announcement of the object reaches this view.
        m_observer->subscribe(object);
        m_observer->publish(Types::Add<T>(object));
    }
}

template <class T> void View<T>::doChange(T const* object, T* edited, bool spare)
{
    auto it = m_table.find(object);
    if (it == m_table.end() || !edited)
        return;
    Busy busy(*this);
    if (T* stored = it->second.owned) {
        // The stored object keeps its address and id; only its content changes.
        T before;
        before = std::move(*stored);
        *stored = std::move(*edited);
        changeSequence(stored, &before);
        owner().publish(Types::Changed<T>(stored, &before));
    } else {
        m_observer->publish(Types::Change<T>(const_cast<T*>(object), edited, spare));
    }
}

template <class T> void View<T>::doRemove(T const* object)
{
    auto it = m_table.find(object);
    if (it == m_table.end())
        return;
    Busy busy(*this);
    if (T* stored = it->second.owned) {
        owner().publish(Types::Removed<T>(stored));
        owner().unsubscribe(stored);
        removalSequence(stored);
        m_table.erase(object);
        retire(object);
    } else {
        m_observer->publish(Types::Remove<T>(const_cast<T*>(object)));
    }
}

template <class T> void View<T>::doApplied(T* stored, T const* before, ChangeSet const& changes)
{
    Busy busy(*this);
    changedBy(stored, changes);
    owner().publish(Types::Changed<T>(stored, before, &changes));
}

template <class T> void View<T>::addRequested(T* object)
{
    m_table[object] = Entry {object, object};
    additionSequence(object);
    owner().subscribe(object);
    publishAdded(object);
}

template <class T> void View<T>::changeRequested(T* stored, T* edited)
{
    // Both keep their ids: stored takes the new state, edited the previous one.
    T previous(std::move(*stored));
    *stored = std::move(*edited);
    *edited = std::move(previous);
    changeSequence(stored, edited);
    owner().publish(Types::Changed<T>(stored, edited));
}

template <class T> void View<T>::removeRequested(T* object)
{
    owner().publish(Types::Removed<T>(object));
    removalSequence(object);
    m_table.erase(object);
    owner().unsubscribe(object);
    retire(object);
}

template <class T> void View<T>::requestAddition(std::unique_ptr<T> object)
{
    T* raw = object.get();
    auto& pending = pendingAdditions();
    pending.push_back(&object);
    struct Pop
    {
        std::vector<std::unique_ptr<T>*>& pending;
        ~Pop() { pending.pop_back(); }
    } pop {pending};
    // Nobody announced it: it dies with the chain, and nothing here may still refer to it.
    auto const dropUnclaimed = [this, raw, &object] {
        if (!object)
            return;
        if (knows(raw))
            forget(raw);
        else
            m_observer->unsubscribe(raw);
    };
    try {
        doAdd(raw, false);
    } catch (...) {
        dropUnclaimed();
        throw;
    }
    dropUnclaimed();
}

template <class T> void View<T>::observerAdded(T* object)
{
    if (!object)
        return;
    Busy busy(*this);
    auto it = m_table.find(object);
    if (it != m_table.end()) {
        // Already known, for instance owned after this view's own add request.
        if (it->second.owned)
            m_observer->unsubscribe(object);
        return;
    }
    if (!m_observer->isSubscribed(object))
        m_observer->subscribe(object);
    m_table[object] = Entry {nullptr, object};
    additionSequence(object);
}

template <class T> void View<T>::observerChanged(T* object, T const* before, ChangeSet const* changes)
{
    auto it = m_table.find(object);
    if (it == m_table.end() || it->second.owned || (!before && !changes))
        return;
    Busy busy(*this);
    if (changes)
        changedBy(object, *changes);
    else
        changeSequence(object, before);
}

template <class T> void View<T>::observerRemoved(T* object)
{
    auto it = m_table.find(object);
    if (it == m_table.end() || it->second.owned)
        return;
    Busy busy(*this);
    removalSequence(object);
    m_table.erase(object);
    m_observer->unsubscribe(object);
}

template <class T> void View<T>::ownerAdd(T* object)
{
    if (!object)
        return;
    Busy busy(*this);
    addRequested(object);
}

template <class T> void View<T>::ownerChange(T const* object, T* edited, bool spare)
{
    T* stored = ownedPointer(object);
    if (!stored || !edited)
        return;
    Busy busy(*this);
    // A spare record is already a copy with an id of its own: it ends up holding the previous state, as the
    // temporary does for a record the requester keeps.
    if (spare) {
        changeRequested(stored, edited);
        return;
    }
    T temporary(*edited);
    changeRequested(stored, &temporary);
}

template <class T> void View<T>::ownerRemove(T const* object)
{
    T* stored = ownedPointer(object);
    if (!stored)
        return;
    Busy busy(*this);
    removeRequested(stored);
}

// ---------------------------------------------------------------------------------------------

template <class T>
View<T>::SetterChain::SetterChain(View* view, T const* source)
    : m_view(view)
    , m_active(view != nullptr)
    , m_owner(false)
    , m_source(source)
    , m_edited(nullptr)
    , m_uncaught(std::uncaught_exceptions())
{
    if (source) {
        m_copy.emplace(*source);
        m_edited = &*m_copy;
    } else {
        m_fresh = std::make_unique<T>();
        m_edited = m_fresh.get();
    }
}

template <class T>
View<T>::SetterChain::SetterChain(View* view, T* object, bool asOwner)
    : m_view(view)
    , m_active(view != nullptr && object != nullptr)
    , m_owner(asOwner)
    , m_source(nullptr)
    , m_edited(object)
    , m_uncaught(std::uncaught_exceptions())
{ }

template <class T>
View<T>::SetterChain::SetterChain(SetterChain&& other)
    : m_view(other.m_view)
    , m_active(std::exchange(other.m_active, false))
    , m_owner(other.m_owner)
    , m_source(other.m_source)
    , m_edited(other.m_edited)
    , m_fresh(std::move(other.m_fresh))
    , m_uncaught(std::uncaught_exceptions())
{
    if (other.m_copy && other.m_edited == &*other.m_copy) {
        m_copy.emplace(std::move(*other.m_copy));
        m_edited = &*m_copy;
    }
}

template <class T> View<T>::SetterChain::~SetterChain() noexcept(false)
{
    if (!m_active)
        return;
    m_active = false;
    if (std::uncaught_exceptions() > m_uncaught) {
        try {
            commit();
        } catch (std::exception const& error) {
            Details::logFailedCommit(&error);
        } catch (...) {
            Details::logFailedCommit(nullptr);
        }
        return;
    }
    commit();
}

template <class T> void View<T>::SetterChain::commit()
{
    // The chain's own copy dies with it.
    if (m_source)
        m_view->doChange(m_source, m_edited, m_copy && m_edited == &*m_copy);
    else if (m_fresh)
        m_view->requestAddition(std::move(m_fresh));
    else
        m_view->doAdd(m_edited, m_owner);
}

} // namespace Message
