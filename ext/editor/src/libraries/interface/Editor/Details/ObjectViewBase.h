#pragma once

#include "Editor/Object.h"
#include "Message/TypedViewBase.h"

namespace Editor::Details {

// The view of editor records with hooks and queries prefixed "editor".
class ObjectViewBase : public Message::View<Editor::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, editor, Editor::Object)
};

} // namespace Editor::Details
