#pragma once

#include "Connection/Edit.h"
#include "Connection/Object.h"
#include "Connection/RawView.h"

#include <set>
#include <typeinfo>

namespace Connection {

// Links from sources of type S to targets of type T, held on the bus. The view's record is owned by
// the synchronizer, which keeps the links of all views with the same target type consistent.
// Edits return the open edit: it is committed when the caller drops it, and costs what it touches.
template <class S, class T> class View : public RawView
{
public:
    using Mirror = Object<S, T>;
    using Chain = Edit;

    View() = default;
    ~View() override;

    // The first edit adds the view's record; later ones change it.
    Chain change();
    Chain addConnection(S const* source, T const* target);
    Chain removeConnection(S const* source, T const* target);
    Chain addSource(S const* source);
    Chain removeSource(S const* source);

    // The targets linked to `source`; an empty set for a source the view does not know.
    std::set<T const*> const& connection(S const* source) const;
    Mirror const& mirror() const { return m_mirror; }
    RawObject const& record() const { return m_record; }

protected:
    void added(RawObject const* record) override;
    void removed(RawObject const* record) override;
    void changed(RawObject const* record, RawObject const* before) override;
    void sourceAdded(void const* source) override;
    void sourceRemoved(void const* source) override;
    void targetAdded(void const* target) override;
    void targetRemoved(void const* target) override;
    void connectionAdded(void const* source, void const* target) override;
    void connectionRemoved(void const* source, void const* target) override;
    // A change told by what it changed: the mirror follows it, then the typed link hooks are called for it.
    void announce(RawObject const* record, Changes const& changes) override;

    // The mirror went from `before` to `now`. By default the typed link hooks are called for the
    // difference, then connectionChanged.
    virtual void changed(Mirror const* now, Mirror const* before);
    virtual void sourceAdded(S const*) { }
    virtual void targetAdded(T const*) { }
    virtual void connectionAdded(S const*, T const*) { }
    virtual void connectionRemoved(S const*, T const*) { }
    virtual void sourceRemoved(S const*) { }
    virtual void targetRemoved(T const*) { }
    virtual void connectionChanged(S const*, T const*) { connectionChanged(); }
    virtual void connectionChanged() { }

private:
    class Notifying;

    static S const* sourceOf(void const* p) { return static_cast<S const*>(p); }
    static T const* targetOf(void const* p) { return static_cast<T const*>(p); }

    RawObject m_record;
    RawObject const* m_previous = nullptr;
    Mirror m_mirror;
    bool m_initialised = false;
    bool m_notifying = false;
};

template <class S, class T> class View<S, T>::Notifying
{
public:
    explicit Notifying(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~Notifying() { m_flag = false; }

private:
    bool& m_flag;
};

template <class S, class T> View<S, T>::~View()
{
    // The only removal hooks that run now are this class's own: nothing typed is reported.
    if (m_initialised)
        doRemove(&m_record);
}

template <class S, class T> typename View<S, T>::Chain View<S, T>::change()
{
    if (!m_initialised) {
        m_initialised = true;
        m_record.sourceType = typeid(S);
        m_record.targetType = typeid(T);
        // An add request for the view's own record, which the synchronizer answers.
        return Chain(this, &m_record, true);
    }
    return Chain(this, &m_record, false);
}

template <class S, class T> typename View<S, T>::Chain View<S, T>::addConnection(S const* source, T const* target)
{
    Chain chain = change();
    chain.addLink(source, target);
    return chain;
}

template <class S, class T> typename View<S, T>::Chain View<S, T>::removeConnection(S const* source, T const* target)
{
    Chain chain = change();
    chain.removeLink(source, target);
    return chain;
}

template <class S, class T> typename View<S, T>::Chain View<S, T>::addSource(S const* source)
{
    Chain chain = change();
    chain.addSource(source);
    return chain;
}

template <class S, class T> typename View<S, T>::Chain View<S, T>::removeSource(S const* source)
{
    Chain chain = change();
    chain.removeSource(source);
    return chain;
}

template <class S, class T> std::set<T const*> const& View<S, T>::connection(S const* source) const
{
    static std::set<T const*> const dummy;
    auto it = m_mirror.sourceToTargets.find(source);
    return it == m_mirror.sourceToTargets.end() ? dummy : it->second;
}

template <class S, class T> void View<S, T>::added(RawObject const* record)
{
    process(record, nullptr);
    m_previous = nullptr;
    Mirror const empty;
    changed(&m_mirror, &empty);
}

template <class S, class T> void View<S, T>::changed(RawObject const* record, RawObject const* before)
{
    Mirror const copy = m_mirror;
    process(record, before);
    m_previous = before;
    changed(&m_mirror, &copy);
}

template <class S, class T> void View<S, T>::removed(RawObject const* record)
{
    Mirror const copy = m_mirror;
    process(nullptr, record);
    // The previous record is the record itself: a removal reports no typed events.
    m_previous = record;
    changed(&m_mirror, &copy);
}

template <class S, class T> void View<S, T>::announce(RawObject const* record, Changes const& changes)
{
    // The untyped hooks first follow the change into the mirror, then call the typed ones.
    RawView::announce(record, changes);
    {
        Notifying notifying(m_notifying);
        RawView::announce(record, changes);
    }
    connectionChanged(nullptr, nullptr);
}

template <class S, class T> void View<S, T>::changed(Mirror const*, Mirror const*)
{
    {
        Notifying notifying(m_notifying);
        process(&m_record, m_previous);
    }
    connectionChanged(nullptr, nullptr);
}

template <class S, class T> void View<S, T>::sourceAdded(void const* source)
{
    if (m_notifying)
        sourceAdded(sourceOf(source));
    else
        m_mirror.sources.insert(sourceOf(source));
}

template <class S, class T> void View<S, T>::sourceRemoved(void const* source)
{
    if (m_notifying)
        sourceRemoved(sourceOf(source));
    else
        m_mirror.sources.erase(sourceOf(source));
}

template <class S, class T> void View<S, T>::targetAdded(void const* target)
{
    if (m_notifying)
        targetAdded(targetOf(target));
    else
        m_mirror.targets.insert(targetOf(target));
}

template <class S, class T> void View<S, T>::targetRemoved(void const* target)
{
    if (m_notifying)
        targetRemoved(targetOf(target));
    else
        m_mirror.targets.erase(targetOf(target));
}

template <class S, class T> void View<S, T>::connectionAdded(void const* source, void const* target)
{
    if (m_notifying) {
        connectionAdded(sourceOf(source), targetOf(target));
        return;
    }
    m_mirror.sourceToTargets[sourceOf(source)].insert(targetOf(target));
    m_mirror.targetToSources[targetOf(target)].insert(sourceOf(source));
}

template <class S, class T> void View<S, T>::connectionRemoved(void const* source, void const* target)
{
    if (m_notifying) {
        connectionRemoved(sourceOf(source), targetOf(target));
        return;
    }
    auto drop = [](auto& map, auto key, auto element) {
        auto it = map.find(key);
        if (it == map.end())
            return;
        if (it->second.size() < 2)
            map.erase(it);
        else
            it->second.erase(element);
    };
    drop(m_mirror.sourceToTargets, sourceOf(source), targetOf(target));
    drop(m_mirror.targetToSources, targetOf(target), sourceOf(source));
}

} // namespace Connection
