#include "Media/OverlaySource.h"

#include "Animation/Item.h"
#include "Overlay/Preset.h"
#include "Serialize/Archive.h"

namespace Media {

Serialize::Registrator OverlaySource::s_registrator("OverlaySource", new OverlaySource::Creator);

Serialize::ISerializable* OverlaySource::Creator::CreateObject() const
{
    return new OverlaySource;
}

OverlaySource::OverlaySource() = default;

OverlaySource::OverlaySource(OverlaySource const& other) = default;

OverlaySource& OverlaySource::operator=(OverlaySource const& other) = default;

OverlaySource::~OverlaySource() = default;

std::string OverlaySource::GetNameInArchive() const
{
    return "OverlaySource";
}

template <class Archive> void OverlaySource::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "overlay", overlay);
        Serialize::field(archive, "moveEnvelope", moveEnvelope);
        Serialize::field(archive, "sourcePosition", sourcePosition);
        Serialize::field(archive, "sourceDuration", sourceDuration);
    }
}

void OverlaySource::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void OverlaySource::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void OverlaySource::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(OverlaySource);

} // namespace Media
