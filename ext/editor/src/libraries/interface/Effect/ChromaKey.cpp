#include "Effect/ChromaKey.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator ChromaKey::s_registrator("Effect::ChromaKey", new ChromaKey::Creator);

ChromaKey::ChromaKey()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_chroma_key";
}

ChromaKey::ChromaKey(ChromaKey const& other) = default;

ChromaKey& ChromaKey::operator=(ChromaKey const& other) = default;

ChromaKey::~ChromaKey() = default;

template <class Archive> void ChromaKey::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "color", color);
    Serialize::field(archive, "hueTolerance", hueTolerance);
    Serialize::field(archive, "noiseLevel", noiseLevel);
    Serialize::field(archive, "harshness", harshness);
    Serialize::field(archive, "transparency", transparency);
}

bool ChromaKey::isEqual(ChromaKey const& other) const
{
    return this == &other
        || (color == other.color && hueTolerance == other.hueTolerance && noiseLevel == other.noiseLevel
            && harshness == other.harshness && transparency == other.transparency);
}

SERIALIZE_RECORD_DEFINITIONS(ChromaKey, "Effect::ChromaKey")

SERIALIZE_INSTANTIATE_BODY(ChromaKey);

} // namespace Effect
