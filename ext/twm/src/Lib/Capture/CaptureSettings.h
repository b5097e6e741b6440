#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace Vorlix::Tarnwell {

using FrameSizeId = std::int32_t;
using ResizeMethod = std::int32_t;

struct VideoSettings
{
    // Video codec id of the encoder factory.
    std::int32_t codec = 0;
    std::int32_t codecQuality = 0;
    // Frames per second of screen and window capture.
    double frameRate = 30.0;
    FrameSizeId frameSizeId = 0;
    ResizeMethod resizeMethod = 0;
    // Resize the main picture to the frame size before anything else.
    bool ensureSourceSize = false;
    std::int32_t videoCaptureMethod = 0;
    // Screens and windows are recorded only when it is not 0.
    std::int32_t gameCaptureMode = 1;
};

struct AudioSettings
{
    QVector<std::string> uids;
    double sysVol = 1.0;
    double micVol = 1.0;
    bool sysEn = false;
    // Index 0 to 9 of rate and channels (AudIO::AudioQuality).
    std::int32_t quality = 5;
};

struct EffectsSettings
{
    // 0 none, 1 every keystroke, 2 hotkeys only.
    std::int32_t keystrokes = 0;
    bool showCursor = true;
    bool highlightCursor = false;
    // Diameter in points.
    std::int32_t highlightSize = 16;
    QColor highlightColor;
    bool highlightClicks = false;
    QColor leftClickColor;
    QColor rightClickColor;
    bool useClickSounds = false;
    // A click-sound file of the user's, or empty.
    QString custom;
    float volume = 0.0f;
};

struct WebCameraSettings
{
    bool enabled = false;
    std::string uid;
    struct Resolution
    {
        std::int32_t width = -1;
        std::int32_t height = -1;
    };

    // Output frame size; -1 when unset.
    Resolution resolution;
    double fps = 30.0;
    // Corner of the picture-in-picture: 0 upper right, 1 lower right, 2 lower left, 3 upper left.
    std::int32_t pos = 1;
    // Picture-in-picture size in percent of the main picture.
    std::int32_t size = 20;
};

// The whole configuration of one recording. The three leading members are filled by the capture
// program and carried unchanged.
struct CaptureSettings
{
    QRect area;
    bool flag = false;
    std::int32_t value = 0;
    VideoSettings video;
    AudioSettings audio;
    EffectsSettings effects;
    WebCameraSettings webCamera;
};

} // namespace Vorlix::Tarnwell

namespace Vorlix {

// Log forms: "rect(left,top;width:height)", "size(width:height)", "[a, b, ]", and one line per settings
// group ("Video: codec=0; codecQuality=0; ..."); the whole record ends with an empty line.
std::ostream& operator<<(std::ostream& stream, const QRect& rect);
std::ostream& operator<<(std::ostream& stream, const QSize& size);
std::ostream& operator<<(std::ostream& stream, const QVector<std::string>& items);
std::ostream& operator<<(std::ostream& stream, const Tarnwell::VideoSettings& settings);
std::ostream& operator<<(std::ostream& stream, const Tarnwell::AudioSettings& settings);
std::ostream& operator<<(std::ostream& stream, const Tarnwell::EffectsSettings& settings);
std::ostream& operator<<(std::ostream& stream, const Tarnwell::WebCameraSettings& settings);
std::ostream& operator<<(std::ostream& stream, const Tarnwell::CaptureSettings& settings);

} // namespace Vorlix

namespace Vorlix::Tarnwell {

// Argument-dependent lookup searches only the structs' own namespace; this makes `stream << settings` find the
// operators above from anywhere.
using Vorlix::operator<<;

} // namespace Vorlix::Tarnwell
