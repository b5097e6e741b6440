#include "Capture/CaptureSettings.h"

namespace Vorlix {

std::ostream& operator<<(std::ostream& stream, const QRect& rect)
{
    return stream << "rect(" << rect.left() << "," << rect.top() << ";" << rect.right() - rect.left() + 1 << ":"
                  << rect.bottom() - rect.top() + 1 << ")";
}

std::ostream& operator<<(std::ostream& stream, const QSize& size)
{
    return stream << "size(" << size.width() << ":" << size.height() << ")";
}

std::ostream& operator<<(std::ostream& stream, const QVector<std::string>& items)
{
    stream << "[";
    for (const std::string& item : items)
        stream << item << ", ";
    return stream << "]";
}

} // namespace Vorlix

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
    Vorlix::operator<<(stream, settings.uids);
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
    stream << "Capture: area=";
    Vorlix::operator<<(stream, settings.area);
    return stream << "; flag=" << settings.flag << "; value=" << settings.value << "\n"
                  << settings.video << "\n"
                  << settings.audio << "\n"
                  << settings.effects << "\n"
                  << settings.webCamera;
}

} // namespace Vorlix::Tarnwell
