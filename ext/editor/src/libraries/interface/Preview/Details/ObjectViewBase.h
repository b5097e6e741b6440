#pragma once

#include "Message/TypedViewBase.h"
#include "Preview/Object.h"

namespace Preview::Details {

template <class PreviewType> class ObjectViewBase;

// The view of previews with hooks and queries prefixed "preview".
template <class T> class ObjectViewBase<Preview::Object<T>> : public Message::View<Preview::Object<T>>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, preview, Preview::Object<T>)
};

} // namespace Preview::Details
