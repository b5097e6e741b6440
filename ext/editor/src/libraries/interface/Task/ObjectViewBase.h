#pragma once

#include "Message/TypedViewBase.h"
#include "Task/Object.h"

namespace Task::Details {

// The view of task records with hooks and queries prefixed "task".
class ObjectViewBase : public Message::View<Task::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, task, Task::Object)
};

} // namespace Task::Details
