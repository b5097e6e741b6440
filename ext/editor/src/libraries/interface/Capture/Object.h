#pragma once

#include "PubSub/Object.h"

namespace Capture {

// Common base of the capture records (T is the record itself).
template <class T> class Object : public PubSub::Object
{
};

} // namespace Capture
