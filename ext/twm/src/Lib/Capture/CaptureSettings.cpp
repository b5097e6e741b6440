#include "Capture/CaptureSettings.h"

namespace Vorlix::Tarnwell {

namespace {

std::string colorText(const QColor& color)
{
    return color.isValid() ? color.name(QColor::HexArgb).toStdString() : std::string("invalid");
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const VideoSettings& settings)
{
    return stream << "Video: codec=" << settings.codec << "; codecQuality=" << settings.codecQuality
                  << "; frameRate=" << settings.frameRate << "; frameSizeId=" << settings.frameSizeId
                  << "; resizeMethod=" << settings.resizeMethod << "; ensureSourceSize=" << settings.ensureSourceSize
                  << "; videoCaptureMethod=" << settings.videoCaptureMethod
                  << "; gameCaptureMode=" << settings.gameCaptureMode;
}

std::ostream& operator<<(std::ostream& stream, const AudioSettings& settings)
{
    stream << "Audio: uids=";
    for (int i = 0; i < settings.uids.size(); ++i)
        stream << (i ? "," : "") << settings.uids[i];
    return stream << "; sysVol=" << settings.sysVol << "; micVol=" << settings.micVol << "; sysEn=" << settings.sysEn
                  << "; quality=" << settings.quality;
}

std::ostream& operator<<(std::ostream& stream, const EffectsSettings& settings)
{
    return stream << "Effects: keystrokes=" << settings.keystrokes << "; showCursor=" << settings.showCursor
                  << "; highlightCursor=" << settings.highlightCursor << "; highlightSize=" << settings.highlightSize
                  << "; highlightColor=" << colorText(settings.highlightColor)
                  << "; highlightClicks=" << settings.highlightClicks
                  << "; leftClickColor=" << colorText(settings.leftClickColor)
                  << "; rightClickColor=" << colorText(settings.rightClickColor)
                  << "; useClickSounds=" << settings.useClickSounds << "; custom=" << settings.custom.toStdString()
                  << "; volume=" << settings.volume;
}

std::ostream& operator<<(std::ostream& stream, const WebCameraSettings& settings)
{
    return stream << "WebCamera: enabled=" << settings.enabled << "; uid=" << settings.uid
                  << "; resolution=" << settings.resolution.width << "x" << settings.resolution.height
                  << "; fps=" << settings.fps << "; pos=" << settings.pos << "; size=" << settings.size;
}

std::ostream& operator<<(std::ostream& stream, const CaptureSettings& settings)
{
    const QRect& area = settings.area;
    return stream << "Capture: area=" << area.left() << "," << area.top() << ":" << area.width() << "x" << area.height()
                  << "; flag=" << settings.flag << "; value=" << settings.value << "\n"
                  << settings.video << "\n"
                  << settings.audio << "\n"
                  << settings.effects << "\n"
                  << settings.webCamera;
}

} // namespace Vorlix::Tarnwell
