#include "Slideshow/Slide.h"

#include "Media/File.h"
#include "Serialize/Archive.h"

namespace Slideshow {

Serialize::Registrator Slide::s_registrator("Slideshow::Slide", new Slide::Creator);

Serialize::ISerializable* Slide::Creator::CreateObject() const
{
    return new Slide;
}

Slide::Slide() = default;

Slide::Slide(Slide const& other) = default;

Slide& Slide::operator=(Slide const& other) = default;

Slide::~Slide() = default;

std::string Slide::GetNameInArchive() const
{
    return "Slideshow::Slide";
}

template <class Archive> void Slide::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "name", name);
    Serialize::field(archive, "file", file);
    Serialize::field(archive, "preview", preview);
    Serialize::field(archive, "angle", angle);
    Serialize::field(archive, "duration", duration);
    Serialize::field(archive, "isBroken", isBroken);
}

void Slide::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Slide::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Slide::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Slide);

} // namespace Slideshow
