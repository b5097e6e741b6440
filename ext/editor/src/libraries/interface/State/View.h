#pragma once

#include "PubSub/Publisher.h"
#include "State/CopyPaste.h"
#include "State/Details/ViewBases.h"
#include "State/Requests.h"

namespace Types {
class String;
}

namespace State {

// What views hold to follow a target's project state and to ask for project operations on it.
// The requests are dispatched at once; whatever the receiver does directly is done when they return.
template <class T>
class View : public Details::ObjectViewBase<T>,
             public PubSub::Publisher<SaveLoad<T>, UndoRedo<T>, CopyPaste<T>, Transaction<T>>
{
public:
    View() = default;
    ~View() override = default;

    void save(T const* target, Types::String const& path);
    void load(T const* target, Types::String const& path);
    void prepare(T const* target);
    void ready(T const* target);
    void flush(T const* target);
    void startTransaction(T const* target);
    void commitTransaction(T const* target);
    void rollbackTransaction(T const* target);
    void undo(T const* target);
    void redo(T const* target);
    void copy(T const* target);
    void cut(T const* target);
    void paste(T const* target, long long position);
};

} // namespace State

namespace Timeline {
class Object;
}

namespace State {
extern template class View<Timeline::Object>;
} // namespace State
