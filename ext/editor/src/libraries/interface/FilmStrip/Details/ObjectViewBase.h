#pragma once

#include "FilmStrip/Object.h"
#include "Message/TypedViewBase.h"

namespace FilmStrip::Details {

// The view of film strips with hooks and queries prefixed "filmStrip".
class ObjectViewBase : public Message::View<FilmStrip::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, filmStrip, FilmStrip::Object)
};

} // namespace FilmStrip::Details
