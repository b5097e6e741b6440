#pragma once

#include "Message/TypedViewBase.h"
#include "Selection/Set.h"

namespace Selection::Details {

template <class SetType> class SetViewBase;

// The view of selection sets with hooks and queries prefixed "selection".
template <class T> class SetViewBase<Selection::Set<T>> : public Message::View<Selection::Set<T>>
{
    MESSAGE_TYPED_VIEW_BASE(SetViewBase, selection, Selection::Set<T>)
};

} // namespace Selection::Details
