#include "State/ExportState.h"

#include "Serialize/Archive.h"
#include "Timeline/Object.h"

namespace State {

// The settings records start empty here, not with their own defaults (2 channels at 44100 Hz...):
// an export fills in what it uses.
template <class T> ExportState<T>::ExportState()
{
    outputVideo.width = 0;
    outputVideo.height = 0;
    outputVideo.frameRateN = 0;
    outputVideo.frameRateD = 0;
    outputVideo.aspectX = 0;
    outputVideo.aspectY = 0;
    outputVideo.resizeMode = static_cast<Media::Video::ResizeMode>(0);
    outputVideo.forExport = false;
    outputAudio.channelLayout = static_cast<Media::Audio::ChannelLayout>(0);
    outputAudio.sampleRate = 0;
    outputAudio.sampleFormat = static_cast<Media::Audio::SampleFormat>(-1);
}

template <class T> ExportState<T>::ExportState(ExportState const& other) = default;

template <class T> ExportState<T>::ExportState(ExportState&& other) = default;

template <class T> ExportState<T>& ExportState<T>::operator=(ExportState const& other) = default;

template <class T> ExportState<T>& ExportState<T>::operator=(ExportState&& other) = default;

template <class T> ExportState<T>::~ExportState() = default;

template <class T> template <class Archive> void ExportState<T>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "target", target);
        Serialize::field(archive, "isStarted", isStarted);
        Serialize::field(archive, "isFinished", isFinished);
        Serialize::field(archive, "isAborted", isAborted);
        Serialize::field(archive, "isFailed", isFailed);
        Serialize::field(archive, "presetId", presetId);
        Serialize::field(archive, "formatId", formatId);
        Serialize::field(archive, "videoCodecId", videoCodecId);
        Serialize::field(archive, "audioCodecId", audioCodecId);
        Serialize::field(archive, "errorMessage", errorMessage);
        Serialize::field(archive, "outputFile", outputFile);
        Serialize::field(archive, "quality", quality);
        Serialize::field(archive, "outputVideo", static_cast<void const*>(&outputVideo));
        Serialize::field(archive, "outputAudio", static_cast<void const*>(&outputAudio));
        Serialize::field(archive, "progress", progress);
        Serialize::field(archive, "estimatedSize", estimatedSize);
        Serialize::field(archive, "elapsedTime", elapsedTime);
    } else {
        (void)archive;
    }
}

SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(template <class T>, ExportState<T>, "ExportState")

template <>
Serialize::Registrator ExportState<Timeline::Object>::s_registrator(
    "ExportState", new ExportState<Timeline::Object>::Creator);

template class ExportState<Timeline::Object>;

} // namespace State
