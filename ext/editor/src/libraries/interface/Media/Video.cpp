#include "Media/Video.h"

#include "Serialize/Archive.h"

namespace Media {

Serialize::Registrator Video::s_registrator("Video", new Video::Creator);

Serialize::ISerializable* Video::Creator::CreateObject() const
{
    return new Video;
}

Video::Video() = default;

Video::Video(Video const& other) = default;

Video::Video(Video&& other) = default;

Video& Video::operator=(Video const& other)
{
    Media::Object::operator=(other);
    width = other.width;
    height = other.height;
    frameRateN = other.frameRateN;
    frameRateD = other.frameRateD;
    aspectX = other.aspectX;
    aspectY = other.aspectY;
    resizeMode = other.resizeMode;
    forExport = other.forExport;
    return *this;
}

Video& Video::operator=(Video&& other)
{
    return *this = static_cast<Video const&>(other);
}

Video::~Video() = default;

std::string Video::GetNameInArchive() const
{
    return "Video";
}

template <class Archive> void Video::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "width", width);
    Serialize::field(archive, "height", height);
    Serialize::field(archive, "frameRateN", frameRateN);
    Serialize::field(archive, "frameRateD", frameRateD);
    Serialize::field(archive, "aspectX", aspectX);
    Serialize::field(archive, "aspectY", aspectY);
    Serialize::field(archive, "resizeMode", resizeMode);
    if constexpr (Serialize::IsLogging<Archive>)
        Serialize::field(archive, "forExport", forExport);
}

void Video::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Video::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Video::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Video);

} // namespace Media
