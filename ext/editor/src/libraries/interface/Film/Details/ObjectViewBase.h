#pragma once

#include "Film/Object.h"
#include "Message/TypedViewBase.h"

namespace Film::Details {

// The view of film-maker models with hooks and queries prefixed "film".
class ObjectViewBase : public Message::View<Film::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, film, Film::Object)
};

} // namespace Film::Details
