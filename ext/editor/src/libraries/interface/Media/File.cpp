#include "Media/File.h"

#include "Serialize/Archive.h"

namespace Media {

Serialize::Registrator File::s_registrator("File", new File::Creator);

Serialize::ISerializable* File::Creator::CreateObject() const
{
    return new File;
}

File::File() = default;

File::File(File const& other) = default;

File::~File() = default;

std::string File::GetNameInArchive() const
{
    return "File";
}

template <class Archive> void File::InteractionWithArchive(Archive&)
{ }

void File::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void File::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void File::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(File);

} // namespace Media
