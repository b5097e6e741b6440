#include "Effect/Opacity.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator Opacity::s_registrator("Effect::Opacity", new Opacity::Creator);

Opacity::Opacity()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_opacity";
}

Opacity::Opacity(double opacity)
    : Opacity()
{
    this->opacity = opacity;
}

Opacity::Opacity(Opacity const& other) = default;

Opacity& Opacity::operator=(Opacity const& other) = default;

Opacity::~Opacity() = default;

template <class Archive> void Opacity::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "opacity", opacity);
}

SERIALIZE_RECORD_DEFINITIONS(Opacity, "Effect::Opacity")

SERIALIZE_INSTANTIATE_BODY(Opacity);

} // namespace Effect
