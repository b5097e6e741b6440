#pragma once

#include "EditorCollection/FillContextMenu.h"
#include "PubSub/Publisher.h"

namespace EditorCollection {

// Has the context menu of one catalogue item filled; the menu is filled when the constructor returns,
// since the bus delivers synchronously.
template <class T> class ContextMenuFetcher : public PubSub::Publisher<FillContextMenu<T>>
{
public:
    ContextMenuFetcher(T const* item, ItemStatus status, QMenu* menu)
        : PubSub::Agent("ContextMenuFetcher")
    {
        this->publish(FillContextMenu<T>(item, status, menu));
    }
};

} // namespace EditorCollection
