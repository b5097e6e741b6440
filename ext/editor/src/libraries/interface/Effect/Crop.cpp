#include "Effect/Crop.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator Crop::s_registrator("Effect::Crop", new Crop::Creator);

Serialize::ISerializable* Crop::Creator::CreateObject() const
{
    return new Crop;
}

Crop::Crop()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_crop";
}

Crop::Crop(Crop const& other) = default;

Crop& Crop::operator=(Crop const& other) = default;

Crop::~Crop() = default;

std::string Crop::GetNameInArchive() const
{
    return "Effect::Crop";
}

template <class Archive> void Crop::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "transform", transform);
}

void Crop::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Crop::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Crop::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Crop);

} // namespace Effect
