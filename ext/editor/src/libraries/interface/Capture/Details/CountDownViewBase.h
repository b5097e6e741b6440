#pragma once

#include "Capture/CountDown.h"
#include "Message/TypedViewBase.h"

namespace Capture::Details {

// The view of count-down records with hooks and queries prefixed "countDown".
class CountDownViewBase : public Message::View<Capture::CountDown>
{
    MESSAGE_TYPED_VIEW_BASE(CountDownViewBase, countDown, Capture::CountDown)
};

} // namespace Capture::Details
