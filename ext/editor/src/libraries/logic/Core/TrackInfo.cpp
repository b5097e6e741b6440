#include "Core/TrackInfo.h"

#include "TrackTypes/TrackType.h"

namespace Core {

Types::ClipInfo createTrackInfo(Vorlix::Tarnwell::FormatFile::StreamInfo const& info)
{
    int type = TrackTypes::NoTrack;
    if (info.group == "primary")
        type = TrackTypes::MainVideo;
    else if (info.group == "pip")
        type = TrackTypes::OverlayVideo;
    else if (info.group == "other")
        type = TrackTypes::LinkedAudio;

    // 0 is no corner.
    int position = 0;
    if (info.pipPosition == "BottomRight")
        position = 1;
    else if (info.pipPosition == "TopRight")
        position = 2;
    else if (info.pipPosition == "TopLeft")
        position = 3;
    else if (info.pipPosition == "BottomLeft")
        position = 4;

    Types::ClipInfo result;
    // The record's fields take the track kinds and corner numbers of the placement.
    result.type = static_cast<decltype(result.type)>(type);
    result.trackLevel = 0;
    result.position = static_cast<Types::ClipInfo::Position>(position);
    result.pipScale = info.pipScale;
    return result;
}

} // namespace Core
