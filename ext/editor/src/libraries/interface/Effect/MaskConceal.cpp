#include "Effect/MaskConceal.h"

#include "Overlay/FuzzyEqual.h"
#include "Serialize/Archive.h"

#include <QTransform>

namespace Effect {

using Overlay::Details::fuzzyEqual;

Serialize::Registrator FrameConceal::s_registrator("Effect::FrameConceal", new FrameConceal::Creator);

FrameConceal::FrameConceal()
{
    transform.m11 = 0.5;
    transform.m22 = 0.5;
}

FrameConceal::FrameConceal(FrameConceal const& other) = default;

FrameConceal& FrameConceal::operator=(FrameConceal const& other) = default;

FrameConceal::~FrameConceal() = default;

template <class Archive> void FrameConceal::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "method", method);
    Serialize::field(archive, "shape", shape);
    Serialize::field(archive, "transform", transform);
    Serialize::field(archive, "opacity", opacity);
    Serialize::field(archive, "smoothness", smoothness);
    Serialize::field(archive, "outline", outline);
}

SERIALIZE_RECORD_DEFINITIONS(FrameConceal, "Effect::FrameConceal")

bool operator==(FrameConceal const& a, FrameConceal const& b)
{
    // A record is equal to itself even when a value is NaN.
    if (&a == &b)
        return true;
    return a.method == b.method && a.shape == b.shape && a.outline == b.outline
        && a.transform.toQTransform() == b.transform.toQTransform() && fuzzyEqual(a.opacity, b.opacity)
        && fuzzyEqual(a.smoothness, b.smoothness);
}

Serialize::Registrator MaskConceal::s_registrator("Effect::MaskConceal", new MaskConceal::Creator);

MaskConceal::MaskConceal()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_mask_conceal";
}

MaskConceal::MaskConceal(MaskConceal const& other) = default;

MaskConceal& MaskConceal::operator=(MaskConceal const& other) = default;

MaskConceal::~MaskConceal() = default;

template <class Archive> void MaskConceal::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "frames", frames);
    Serialize::field(archive, "pixelSize", pixelSize);
}

SERIALIZE_RECORD_DEFINITIONS(MaskConceal, "Effect::MaskConceal")

SERIALIZE_INSTANTIATE_BODY(MaskConceal);

bool operator==(MaskConceal const& a, MaskConceal const& b)
{
    if (&a == &b)
        return true;
    return a.frames == b.frames && fuzzyEqual(a.pixelSize, b.pixelSize);
}

} // namespace Effect
