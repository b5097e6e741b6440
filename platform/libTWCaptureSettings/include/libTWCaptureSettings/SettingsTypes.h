#pragma once

#include <cstdint>

namespace Vorlix::Tarnwell {

// How the streams of a recording go into files: all into one, or the camera-separated layout
// ("Write streams into separate files").
enum StreamsWriteMode : int {
    MixedStreams = 0,
    SeparateStreams = 1,
};

using FrameSizeId = std::int32_t;
using ResizeMethod = std::int32_t;
// The capture engine's encoder factory lists the values.
enum VideoCodecId : std::int32_t;

enum class VideoCaptureMethod : int { Default = 0, Compatible = 1 };

// 0 none, 1 every keystroke, 2 hotkeys only.
enum class TypeRecordKeystrokes : int { None = 0, All = 1, HotkeysOnly = 2 };

// Corner of the picture-in-picture (0 upper right, 1 lower right, 2 lower left, 3 upper left); the capture
// engine's picture-in-picture mixer names the values.
enum PIPWebCamPos : std::int32_t;

// What the computer does once a timed recording has stopped: 1 sleeps, 2 turns off.
enum class ConvertationFinishAction : int { Nothing = 0, Sleep = 1, TurnOff = 2 };

// What opens after a fast capture has finished.
enum class OpenActionForFastCapture : int { Nothing = 0, OpenFolder = 1, OpenInEditor = 2 };

} // namespace Vorlix::Tarnwell
