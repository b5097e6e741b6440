#include "Ruler/Object.h"

#include "Serialize/Archive.h"
#include "Timeline/Object.h"

namespace Ruler {

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other)
{
    timeline = other.timeline;
    beats = other.beats;
    return *this;
}

Object& Object::operator=(Object&& other)
{
    timeline = other.timeline;
    beats = std::move(other.beats);
    return *this;
}

Object::~Object() = default;

std::string Object::GetNameInArchive() const
{
    return "Ruler::Object";
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "timeline", timeline);
        Serialize::field(archive, "beats", beats);
    }
}

void Object::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Object::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Object::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Ruler
