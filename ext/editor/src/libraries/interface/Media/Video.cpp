#include "Media/Video.h"

#include "Serialize/Archive.h"

namespace Media {

Serialize::Registrator Video::s_registrator("Video", new Video::Creator);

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

SERIALIZE_RECORD_DEFINITIONS(Video, "Video")

SERIALIZE_INSTANTIATE_BODY(Video);

} // namespace Media
