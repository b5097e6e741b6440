#pragma once

namespace TrackTypes {

// Timeline tracks, stored as their integer value.
enum TrackType : int {
    NoTrack = 0,
    MainVideo = 16, // video and image clips one after the other, joined by transitions
    OverlayVideo = 32, // picture in picture
    VideoAudio = 48, // the sound of video clips, linked to its video clip
    LinkedAudio = 64, // sound that follows main-track clips
    Titles = 80, // titles, callouts and stickers
    Music = 96
};

} // namespace TrackTypes
