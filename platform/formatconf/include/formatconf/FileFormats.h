#pragma once

#include <string>
#include <vector>

namespace Vorlix::Conf {

// Groups of file formats the editor opens, and the identifiers of the formats it writes itself.
struct FileFormats
{
    static constexpr const char* GROUP_ALL_VIDEO = "video";
    static constexpr const char* GROUP_ALL_IMAGES = "images";
    static constexpr const char* GROUP_ALL_AUDIO = "audio";
    static constexpr const char* GROUP_DVD = "dvd";

    // Container identifiers; in lower case they are the file extensions.
    static constexpr const char* FORMAT_WAV = "wav";
    static constexpr const char* FORMAT_PNG = "png";

    static constexpr const char* CODEC_ID_PCM_S16LE = "pcm_s16le";
};

// The extensions of a group (without dot, one per entry, in the group's order); empty for an unknown group.
std::vector<std::string> GetSupportedFormatExtensions(const std::string& group);
// A short hint of the group's extensions for dialogs ("*.mp4;*.avi;*.mov;..."); may be empty.
std::string GetFormatExtentionTip(const std::string& group);
// Whether a container (a demuxer's or a muxer's name: "png_pipe", "png", "image2") holds still pictures rather
// than a stream with a timeline. Animated pictures ("gif") are streams.
bool IsImageContainer(const std::string& container);
// The group's name in English, the source text of its translated display name.
std::string GetFormatGroupName(const std::string& group);

} // namespace Vorlix::Conf
