#pragma once

#include "Message/TypedViewBase.h"
#include "Stream/Object.h"

namespace Stream {

template <class StreamType> class ObjectViewBase;

// The view of decoded streams with hooks and queries prefixed "stream".
template <class M, class I> class ObjectViewBase<Stream::Object<M, I>> : public Message::View<Stream::Object<M, I>>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, stream, Stream::Object<M, I>)
};

} // namespace Stream
