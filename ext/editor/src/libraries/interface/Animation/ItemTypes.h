#pragma once

// Forward declarations of the animation items, for records that point to them.

namespace Transformation {
class Object;
}

namespace Envelope {
class TransformationInterpolator;
}

namespace Animation {

template <class T> struct ValueTypeTrait;
template <class T> struct ValueTypeInterpolator;
template <class T> class KeyValue;
template <class Trait, class Interpolator> class Item;

// Volume key frames: gain factors, 1.0 leaves the sound as it is.
using VolumeEnvelope = Item<ValueTypeTrait<double>, ValueTypeInterpolator<double>>;
// Crop or movement key frames: a matrix and an opacity.
using TransformationEnvelope = Item<ValueTypeTrait<Transformation::Object>, Envelope::TransformationInterpolator>;

} // namespace Animation
