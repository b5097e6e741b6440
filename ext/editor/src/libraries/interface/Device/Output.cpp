#include "Device/Output.h"

#include "Playback/Object.h"
#include "Serialize/Archive.h"

namespace Device {

using VideoOutput = Output<Media::Video>;
using AudioOutput = Output<Media::Audio>;

Serialize::Registrator VideoOutput::s_registrator("VideoOutput", new VideoOutput::Creator);
Serialize::Registrator AudioOutput::s_registrator("AudioOutput", new AudioOutput::Creator);

VideoOutput::Output() = default;

VideoOutput::Output(Output const& other) = default;

VideoOutput& VideoOutput::operator=(Output const& other) = default;

VideoOutput::~Output() = default;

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

SERIALIZE_RECORD_DEFINITIONS(VideoOutput, "VideoOutput")

AudioOutput::Output() = default;

AudioOutput::Output(Output const& other) = default;

AudioOutput& AudioOutput::operator=(Output const& other) = default;

AudioOutput::~Output() = default;

template <class Archive> void AudioOutput::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "volume", volume);
        Serialize::field(archive, "playback", playback);
    } else {
        (void)archive;
    }
}

SERIALIZE_RECORD_DEFINITIONS(AudioOutput, "AudioOutput")

} // namespace Device
