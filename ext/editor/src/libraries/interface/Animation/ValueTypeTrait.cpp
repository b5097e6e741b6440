#include "Animation/ValueTypeTrait.h"

namespace Animation {

template <> double const ValueTypeTrait<double>::s_defaultValue = 1.0;
template <> Transformation::Object const ValueTypeTrait<Transformation::Object>::s_defaultValue {};

} // namespace Animation
