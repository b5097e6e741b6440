#include "Effect/SideBySide.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator SideBySide::s_registrator("Effect::SideBySide", new SideBySide::Creator);

SideBySide::SideBySide()
{
    id = TYPE_ID;
    uniqueId = UNIQUE_ID;
    tag = "effect_side_by_side";
}

SideBySide::SideBySide(SideBySide const& other) = default;

SideBySide& SideBySide::operator=(SideBySide const& other) = default;

SideBySide::~SideBySide() = default;

template <class Archive> void SideBySide::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(SideBySide, "Effect::SideBySide")

SERIALIZE_INSTANTIATE_BODY(SideBySide);

} // namespace Effect
