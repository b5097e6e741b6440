#include "Device/Output.h"

#include "Playback/Object.h"
#include "Serialize/Archive.h"

namespace Device {

using VideoOutput = Output<Media::Video>;
using AudioOutput = Output<Media::Audio>;

Serialize::Registrator VideoOutput::s_registrator("VideoOutput", new VideoOutput::Creator);
Serialize::Registrator AudioOutput::s_registrator("AudioOutput", new AudioOutput::Creator);

Serialize::ISerializable* VideoOutput::Creator::CreateObject() const
{
    return new VideoOutput;
}

VideoOutput::Output() = default;

VideoOutput::Output(Output const& other) = default;

VideoOutput& VideoOutput::operator=(Output const& other) = default;

VideoOutput::~Output() = default;

std::string VideoOutput::GetNameInArchive() const
{
    return "VideoOutput";
}

template <class Archive> void VideoOutput::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "width", width);
        Serialize::field(archive, "height", height);
        Serialize::field(archive, "paddingColor", paddingColor);
        Serialize::field(archive, "fullScreen", fullScreen);
        Serialize::field(archive, "playback", playback);
        Serialize::field(archive, "initialized", initialized);
    } else {
        (void)archive;
    }
}

void VideoOutput::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void VideoOutput::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void VideoOutput::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

Serialize::ISerializable* AudioOutput::Creator::CreateObject() const
{
    return new AudioOutput;
}

AudioOutput::Output() = default;

AudioOutput::Output(Output const& other) = default;

AudioOutput& AudioOutput::operator=(Output const& other) = default;

AudioOutput::~Output() = default;

std::string AudioOutput::GetNameInArchive() const
{
    return "AudioOutput";
}

template <class Archive> void AudioOutput::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "volume", volume);
        Serialize::field(archive, "playback", playback);
    } else {
        (void)archive;
    }
}

void AudioOutput::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void AudioOutput::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void AudioOutput::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace Device
