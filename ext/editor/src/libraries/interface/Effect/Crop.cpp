#include "Effect/Crop.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator Crop::s_registrator("Effect::Crop", new Crop::Creator);

Crop::Crop()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_crop";
}

Crop::Crop(Crop const& other) = default;

Crop& Crop::operator=(Crop const& other) = default;

Crop::~Crop() = default;

template <class Archive> void Crop::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "transform", transform);
}

SERIALIZE_RECORD_DEFINITIONS(Crop, "Effect::Crop")

SERIALIZE_INSTANTIATE_BODY(Crop);

} // namespace Effect
