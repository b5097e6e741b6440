#include "Effect/Transpose.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator Transpose::s_registrator("Effect::Transpose", new Transpose::Creator);

Transpose::Transpose()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_transpose";
}

Transpose::Transpose(Transpose const& other) = default;

Transpose& Transpose::operator=(Transpose const& other) = default;

Transpose::~Transpose() = default;

template <class Archive> void Transpose::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "angle", angle);
}

SERIALIZE_RECORD_DEFINITIONS(Transpose, "Effect::Transpose")

SERIALIZE_INSTANTIATE_BODY(Transpose);

} // namespace Effect
