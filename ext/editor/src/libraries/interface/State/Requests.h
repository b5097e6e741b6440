#pragma once

// Project-state requests routed to the target (a timeline) they concern. Where they are built,
// the target type must be complete (the messages name it).

#include "Message/Types.h"

namespace Types {
class String;
}

namespace State {

template <class T> class SaveLoad : public Message::Types::Request<T>
{
public:
    // Restore (4) is handled but sent by no operation.
    enum Operation : int { Save = 0, Load = 1, Prepare = 2, Ready = 3, Restore = 4, Flush = 5 };

    // path is null unless saving or loading.
    SaveLoad(T const* target, int operation, Types::String const* path = nullptr)
        : ::Message::Types::Request<T>(const_cast<T*>(target))
        , path(path)
        , operation(operation)
    { }

    Types::String const* path;
    int operation;
};

template <class T> class Transaction : public Message::Types::Request<T>
{
public:
    enum Operation : int { Start = 0, Commit = 1, Rollback = 2 };

    Transaction(T const* target, int operation)
        : ::Message::Types::Request<T>(const_cast<T*>(target))
        , operation(operation)
    { }

    int operation;
};

template <class T> class UndoRedo : public Message::Types::Request<T>
{
public:
    enum Operation : int { Undo = 0, Redo = 1 };

    UndoRedo(T const* target, int operation)
        : ::Message::Types::Request<T>(const_cast<T*>(target))
        , operation(operation)
    { }

    int operation;
};

} // namespace State
