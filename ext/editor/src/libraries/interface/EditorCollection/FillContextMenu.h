#pragma once

#include "EditorCollection/CollectionID.h"
#include "Message/Types.h"

class QMenu;

namespace EditorCollection {

// Asks whoever knows the timeline to fill the context menu of a catalogue item (the routed object).
// The menu is empty when the request goes out and belongs to the sender.
template <class T> class FillContextMenu : public ::Message::Types::Request<T>
{
public:
    FillContextMenu(T const* item, ItemStatus status, QMenu* menu)
        : ::Message::Types::Request<T>(const_cast<T*>(item))
        , status(status)
        , menu(menu)
    { }

    // Draggable when the item can be used, Downloading while it cannot yet.
    ItemStatus status;
    QMenu* menu;
};

} // namespace EditorCollection
