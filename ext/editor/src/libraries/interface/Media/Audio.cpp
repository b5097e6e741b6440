#include "Media/Audio.h"

#include "Serialize/Archive.h"

namespace Media {

Serialize::Registrator Audio::s_registrator("Audio", new Audio::Creator);

Audio::Audio() = default;

Audio::Audio(Audio const& other) = default;

Audio::Audio(Audio&& other) = default;

Audio& Audio::operator=(Audio const& other)
{
    Media::Object::operator=(other);
    channelLayout = other.channelLayout;
    sampleRate = other.sampleRate;
    sampleFormat = other.sampleFormat;
    return *this;
}

Audio& Audio::operator=(Audio&& other)
{
    return *this = static_cast<Audio const&>(other);
}

Audio::~Audio() = default;

template <class Archive> void Audio::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "channelLayout", channelLayout);
    Serialize::field(archive, "sampleRate", sampleRate);
    Serialize::field(archive, "sampleFormat", sampleFormat);
}

SERIALIZE_RECORD_DEFINITIONS(Audio, "Audio")

SERIALIZE_INSTANTIATE_BODY(Audio);

} // namespace Media
