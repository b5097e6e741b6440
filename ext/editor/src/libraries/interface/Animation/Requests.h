#pragma once

#include "Message/Types.h"

#include <cstdint>

namespace Animation {

// Routed to an envelope: asks the tool that edits the envelope's clip to open its key at `index`.
template <class T> class KeyValueEditRequest : public ::Message::Types::Request<T>
{
public:
    KeyValueEditRequest(T const* envelope, std::uint64_t index)
        : ::Message::Types::Request<T>(const_cast<T*>(envelope))
        , index(index)
    { }

    std::uint64_t index;
};

// Routed to an envelope: asks the tool that edits the envelope's clip to take its animation away.
template <class T> class ClearRequest : public ::Message::Types::Request<T>
{
public:
    explicit ClearRequest(T const* envelope)
        : ::Message::Types::Request<T>(const_cast<T*>(envelope))
    { }
};

} // namespace Animation
