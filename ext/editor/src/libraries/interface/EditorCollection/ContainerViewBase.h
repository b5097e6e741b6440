#pragma once

#include "EditorCollection/Container.h"
#include "Message/TypedViewBase.h"

namespace EditorCollection {

template <class ContainerType> class ContainerViewBase;

// The view of catalogue containers with hooks and queries prefixed "collection".
template <class T> class ContainerViewBase<Container<T>> : public Message::View<Container<T>>
{
    MESSAGE_TYPED_VIEW_BASE(ContainerViewBase, collection, Container<T>)
};

} // namespace EditorCollection
