#pragma once

// Small records for the bus and view tests: like the model records, every construction takes a
// fresh id and assignment keeps the target's id. Live instances are counted to catch leaks.

#include "Message/View.h"
#include "PubSub/Object.h"

#include <string>
#include <type_traits>
#include <vector>

namespace KwTest {

class Note : public virtual PubSub::Object
{
public:
    Note()
        : id(++s_lastId)
    {
        ++s_live;
    }
    explicit Note(int v)
        : Note()
    {
        value = v;
    }
    Note(Note const& other)
        : PubSub::Object(other)
        , id(++s_lastId)
        , value(other.value)
        , children(other.children)
    {
        ++s_live;
    }
    Note& operator=(Note const& other)
    {
        value = other.value;
        children = other.children;
        return *this;
    }
    Note& operator=(Note&& other)
    {
        value = other.value;
        children = std::move(other.children);
        other.value = 0;
        other.children.clear();
        return *this;
    }
    ~Note() override { --s_live; }

    static int live() { return s_live; }

    int const id;
    int value = 0;
    std::vector<Note const*> children;

private:
    static inline int s_lastId = 0;
    static inline int s_live = 0;
};

class Tag : public virtual PubSub::Object
{
public:
    Tag() = default;
    Tag(Tag const& other) = default;
    Tag& operator=(Tag const&) = default;
    std::string text;
};

// Hook trace of a view: one line per hook, with the view's name. The object a hook is about shows as
// "o"; any other record as "~" and its value (the empty record of an addition or removal is "~0").
template <class T> class TracingView : public Message::View<T>
{
public:
    TracingView(std::string name, std::vector<std::string>& trace)
        : PubSub::Agent(name)
        , m_name(std::move(name))
        , m_trace(trace)
    { }
    ~TracingView() override = default;

    int addRequests = 0, changeRequests = 0, removeRequests = 0;
    // Value of the before-state that the last change hook saw.
    int lastBeforeValue = -1;

    using Message::View<T>::added;
    using Message::View<T>::removed;
    using Message::View<T>::changed;

protected:
    void added(T const* o) override
    {
        log("added(o)");
        Message::View<T>::added(o);
    }
    void removed(T const* o) override
    {
        log("removed(o)");
        Message::View<T>::removed(o);
    }
    void changed(T const* o, T const* b) override
    {
        lastBeforeValue = valueOf(b);
        log("changed(o," + label(o, b) + ")");
    }
    void changed(T const* o, T const* b, T const* a) override
    {
        log("changed(o," + label(o, b) + "," + label(o, a) + ")");
    }
    void added() override { log("added()"); }
    void removed() override { log("removed()"); }
    void changed() override { log("changed()"); }
    void changed(T const*) override { log("changed(o)"); }
    void addRequested(T* o) override
    {
        ++addRequests;
        Message::View<T>::addRequested(o);
    }
    void changeRequested(T* s, T* e) override
    {
        ++changeRequests;
        Message::View<T>::changeRequested(s, e);
    }
    void removeRequested(T* o) override
    {
        ++removeRequests;
        Message::View<T>::removeRequested(o);
    }

    void log(std::string const& line) { m_trace.push_back(m_name + ":" + line); }

private:
    static int valueOf(T const* p)
    {
        if constexpr (std::is_same<T, Note>::value)
            return p ? p->value : -1;
        else
            return 0;
    }
    static std::string label(T const* subject, T const* p)
    {
        if (p == subject)
            return "o";
        return "~" + std::to_string(valueOf(p));
    }

    std::string m_name;
    std::vector<std::string>& m_trace;
};

} // namespace KwTest
