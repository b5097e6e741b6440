#include "Effect/MaskHighlight.h"

#include "Overlay/FuzzyEqual.h"
#include "Serialize/Archive.h"

#include <QTransform>

namespace Effect {

using Overlay::Details::fuzzyEqual;

Serialize::Registrator FrameHighlight::s_registrator("Effect::FrameHighlight", new FrameHighlight::Creator);

FrameHighlight::FrameHighlight()
{
    transform.m11 = 0.5;
    transform.m22 = 0.5;
}

FrameHighlight::FrameHighlight(FrameHighlight const& other) = default;

FrameHighlight& FrameHighlight::operator=(FrameHighlight const& other) = default;

FrameHighlight::~FrameHighlight() = default;

template <class Archive> void FrameHighlight::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "shape", shape);
    Serialize::field(archive, "transform", transform);
    Serialize::field(archive, "outline", outline);
}

SERIALIZE_RECORD_DEFINITIONS(FrameHighlight, "Effect::FrameHighlight")

bool operator==(FrameHighlight const& a, FrameHighlight const& b)
{
    // A record is equal to itself even when a value is NaN.
    if (&a == &b)
        return true;
    return a.shape == b.shape && a.outline == b.outline && a.transform.toQTransform() == b.transform.toQTransform();
}

Serialize::Registrator MaskHighlight::s_registrator("Effect::MaskHighlight", new MaskHighlight::Creator);

MaskHighlight::MaskHighlight()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_mask_highlight";
}

MaskHighlight::MaskHighlight(MaskHighlight const& other) = default;

MaskHighlight& MaskHighlight::operator=(MaskHighlight const& other) = default;

MaskHighlight::~MaskHighlight() = default;

template <class Archive> void MaskHighlight::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "frames", frames);
    Serialize::field(archive, "method", method);
    Serialize::field(archive, "opacity", opacity);
    Serialize::field(archive, "smoothness", smoothness);
}

SERIALIZE_RECORD_DEFINITIONS(MaskHighlight, "Effect::MaskHighlight")

SERIALIZE_INSTANTIATE_BODY(MaskHighlight);

bool operator==(MaskHighlight const& a, MaskHighlight const& b)
{
    if (&a == &b)
        return true;
    return a.frames == b.frames && a.method == b.method && fuzzyEqual(a.opacity, b.opacity)
        && fuzzyEqual(a.smoothness, b.smoothness);
}

} // namespace Effect
