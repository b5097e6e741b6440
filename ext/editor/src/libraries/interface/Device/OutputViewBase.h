#pragma once

#include "Device/Output.h"
#include "Message/TypedViewBase.h"

namespace Device {

// The view of player output devices with hooks and queries prefixed "output".
template <class T> class OutputViewBase : public Message::View<Device::Output<T>>
{
    MESSAGE_TYPED_VIEW_BASE(OutputViewBase, output, Device::Output<T>)
};

} // namespace Device
