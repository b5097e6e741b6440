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
    using Creator = Serialize::Creator<FrameHighlight>;

    enum Shape : int32_t { Rectangle = 0, Ellipse = 1 };

    // Half size at the frame's origin.
    FrameHighlight();
    FrameHighlight(FrameHighlight const& other);
    FrameHighlight& operator=(FrameHighlight const& other);
    ~FrameHighlight() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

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
    using Creator = Serialize::Creator<MaskHighlight>;

    static constexpr uint32_t TYPE_ID = 64;

    enum Method : int32_t { Matte = 0, Blur = 1 };

    MaskHighlight();
    MaskHighlight(MaskHighlight const& other);
    MaskHighlight& operator=(MaskHighlight const& other);
    ~MaskHighlight() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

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
