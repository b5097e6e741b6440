#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

#include <cstdint>
#include <deque>

namespace Effect {

// One area of a conceal mask: how it hides the picture under it, and where.
class FrameConceal : public Serialize::ISerializable
{
public:
    // A default one is half size, at the frame's origin.
    SERIALIZE_RECORD(FrameConceal);

    enum Method : int32_t { Matte = 0, Blur = 1, Pixelate = 2 };
    enum Shape : int32_t { Rectangle = 0, Ellipse = 1 };

    int32_t method = Pixelate;
    int32_t shape = Rectangle;
    Types::Transform transform; // frame-relative: the frame is the unit square
    double opacity = 1.0;
    double smoothness = 0.0;
    bool outline = false;

    static Serialize::Registrator s_registrator;
};

// Integers and flags exactly, the transform as a QTransform, doubles within a relative tolerance.
bool operator==(FrameConceal const& a, FrameConceal const& b);
inline bool operator!=(FrameConceal const& a, FrameConceal const& b)
{
    return !(a == b);
}

// Areas of the clip's picture hidden by matte, blur or pixelation.
class MaskConceal : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(MaskConceal);

    static constexpr uint32_t TYPE_ID = 63;

    std::deque<FrameConceal> frames;
    double pixelSize = 0.1; // of every pixelating frame, as a fraction of the picture

    static Serialize::Registrator s_registrator;
};

// Frames pairwise in order, then the mask's own fields; ids, tag and description are not compared.
bool operator==(MaskConceal const& a, MaskConceal const& b);
inline bool operator!=(MaskConceal const& a, MaskConceal const& b)
{
    return !(a == b);
}

} // namespace Effect
