#pragma once

#include <string>
#include <vector>

#include <formatconf/IFormatFile.h>

namespace Vorlix::Tarnwell::FormatFile {

// How one stream of a recording was captured.
struct StreamInfo
{
    enum Type : int { None = 0, Video = 1, Audio = 2 };

    int type = None;
    int index = -1; // position in the list; set by the reader
    std::string group; // "primary", "pip" or "other"
    std::string name; // display names of the inputs, joined by "+"
    double scaleFactor = 1.0;
    std::string pipPosition; // "TopRight", "TopLeft", "BottomLeft", "BottomRight" or empty
    double pipScale = 0.2;
};

// The descriptions stored in a recording, one per stream in stream order. Never throws: a file
// without them, or with descriptions it cannot read (logged as a warning), gives an empty list.
std::vector<StreamInfo> GetStreamInfo(const RefPtr<const Conf::IFormatFile>& format);

// The text stored in a recording for these descriptions (compact JSON, keys in byte order).
std::string GenerateMetadata(const std::vector<StreamInfo>& streams);

} // namespace Vorlix::Tarnwell::FormatFile
