#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

#include <cstdint>
#include <deque>

namespace Effect {

// One area a highlight mask leaves clear.
class FrameHighlight : public Serialize::ISerializable
{
public:
    // A default one is half size, at the frame's origin.
    SERIALIZE_RECORD(FrameHighlight);

    enum Shape : int32_t { Rectangle = 0, Ellipse = 1 };

    int32_t shape = Rectangle;
    Types::Transform transform; // frame-relative: the frame is the unit square
    bool outline = false;

    static Serialize::Registrator s_registrator;
};

// Integers and flags exactly, the transform as a QTransform.
bool operator==(FrameHighlight const& a, FrameHighlight const& b);
inline bool operator!=(FrameHighlight const& a, FrameHighlight const& b)
{
    return !(a == b);
}

// Dims or blurs the clip's picture everywhere but in its frames.
class MaskHighlight : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(MaskHighlight);

    static constexpr uint32_t TYPE_ID = 64;

    enum Method : int32_t { Matte = 0, Blur = 1 };

    std::deque<FrameHighlight> frames;
    int32_t method = Matte;
    double opacity = 0.5;
    double smoothness = 0.0;

    static Serialize::Registrator s_registrator;
};

// Frames pairwise in order, then the mask's own fields; ids, tag and description are not compared.
bool operator==(MaskHighlight const& a, MaskHighlight const& b);
inline bool operator!=(MaskHighlight const& a, MaskHighlight const& b)
{
    return !(a == b);
}

} // namespace Effect
