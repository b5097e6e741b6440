#pragma once

#include "Transformation/Object.h"

namespace Animation {

// The value type of an animation item and the default value of new items.
template <class T> struct ValueTypeTrait
{
    using ValueType = T;
    static T const s_defaultValue;
};

template <> double const ValueTypeTrait<double>::s_defaultValue; // 1.0: the sound unchanged
template <> Transformation::Object const ValueTypeTrait<Transformation::Object>::s_defaultValue; // identity, opaque

} // namespace Animation
