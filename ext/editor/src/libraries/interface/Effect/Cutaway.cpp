#include "Effect/Cutaway.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator Cutaway::s_registrator("Effect::Cutaway", new Cutaway::Creator);

Cutaway::Cutaway()
{
    id = TYPE_ID;
    uniqueId = UNIQUE_ID;
    tag = "effet_cutaway";
}

Cutaway::Cutaway(Cutaway const& other) = default;

Cutaway& Cutaway::operator=(Cutaway const& other) = default;

Cutaway::~Cutaway() = default;

template <class Archive> void Cutaway::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(Cutaway, "Effect::Cutaway")

SERIALIZE_INSTANTIATE_BODY(Cutaway);

} // namespace Effect
