#include "Effect/Transpose.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator Transpose::s_registrator("Effect::Transpose", new Transpose::Creator);

Serialize::ISerializable* Transpose::Creator::CreateObject() const
{
    return new Transpose;
}

Transpose::Transpose()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_transpose";
}

Transpose::Transpose(Transpose const& other) = default;

Transpose& Transpose::operator=(Transpose const& other) = default;

Transpose::~Transpose() = default;

std::string Transpose::GetNameInArchive() const
{
    return "Effect::Transpose";
}

template <class Archive> void Transpose::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "angle", angle);
}

void Transpose::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Transpose::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Transpose::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Transpose);

} // namespace Effect
