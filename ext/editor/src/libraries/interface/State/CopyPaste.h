#pragma once

#include "Message/Types.h"

namespace State {

// Clipboard request routed to the target (a timeline); position is in timeline milliseconds and
// only read when pasting.
template <class T> class CopyPaste : public Message::Types::Request<T>
{
public:
    enum Operation : int { Copy = 0, Cut = 1, Paste = 2 };

    CopyPaste(T const* target, int operation, long long position = 0)
        : ::Message::Types::Request<T>(const_cast<T*>(target))
        , operation(operation)
        , position(position)
    { }

    int operation;
    long long position;
};

} // namespace State
