#include "Effect/VideoEffect.h"

#include "Serialize/Archive.h"

namespace Effect {

VideoEffect::VideoEffect() = default;

VideoEffect::VideoEffect(VideoEffect const& other) = default;

VideoEffect& VideoEffect::operator=(VideoEffect const& other) = default;

VideoEffect::~VideoEffect() = default;

Type VideoEffect::type() const
{
    return Video;
}

int VideoEffect::impl() const
{
    return 0;
}

std::string VideoEffect::GetNameInArchive() const
{
    return "Effect::VideoEffect";
}

template <class Archive> void VideoEffect::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Effect::Object>(archive, *this);
}

void VideoEffect::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void VideoEffect::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void VideoEffect::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(VideoEffect);

} // namespace Effect
