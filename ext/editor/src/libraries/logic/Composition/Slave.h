#pragma once

#include "Stream/Object.h"

namespace Composition {

class Range;

// One input of a stream engine: the stream request made for a range's media source, and the range
// it feeds (none once the range has lost its media source).
template <class M, class IStream> struct Slave
{
    Stream::Object<M, IStream> const* stream = nullptr; // owned by the provider
    Composition::Range const* range = nullptr;
};

} // namespace Composition
