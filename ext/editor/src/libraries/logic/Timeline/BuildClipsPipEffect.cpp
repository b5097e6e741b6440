#include "Timeline/BuildClipsPipEffect.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator PictureInPicture::s_registrator("Effect::PictureInPicture", new PictureInPicture::Creator);

Serialize::ISerializable* PictureInPicture::Creator::CreateObject() const
{
    return new PictureInPicture;
}

PictureInPicture::PictureInPicture()
{
    id = TYPE_ID;
    uniqueId = UNIQUE_ID;
    tag = "effect_picture_in_picture";
    transform.m11 = 0.5;
    transform.m22 = 0.5;
    transform.m31 = 0.25;
    transform.m32 = 0.25;
}

PictureInPicture::PictureInPicture(PictureInPicture const& other) = default;

PictureInPicture& PictureInPicture::operator=(PictureInPicture const& other) = default;

PictureInPicture::~PictureInPicture() = default;

std::string PictureInPicture::GetNameInArchive() const
{
    return "Effect::PictureInPicture";
}

template <class Archive> void PictureInPicture::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "transform", transform);
}

void PictureInPicture::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void PictureInPicture::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void PictureInPicture::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(PictureInPicture);

} // namespace Effect
