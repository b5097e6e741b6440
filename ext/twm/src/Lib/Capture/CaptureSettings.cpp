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

namespace {

// Flags read 1 or 0 even on a stream set to boolalpha.
int flagText(bool flag)
{
    return flag ? 1 : 0;
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const Tarnwell::VideoSettings& settings)
{
    return stream << "Video: codec=" << settings.codec << "; codecQuality=" << settings.codecQuality
                  << "; ensureSourceSize=" << flagText(settings.ensureSourceSize)
                  << "; gameCaptureMode=" << settings.gameCaptureMode << "; frameSizeId=" << settings.frameSizeId
                  << "; frameRate=" << settings.frameRate << "; resizeMethod=" << settings.resizeMethod
                  << "; videoCaptureMethod=" << settings.videoCaptureMethod;
}

std::ostream& operator<<(std::ostream& stream, const Tarnwell::AudioSettings& settings)
{
    return stream << "Audio: uids=" << settings.uids << "; sysEn=" << flagText(settings.sysEn)
                  << "; sysVol=" << settings.sysVol << "; micVol=" << settings.micVol
                  << "; quality=" << settings.quality;
}

std::ostream& operator<<(std::ostream& stream, const Tarnwell::EffectsSettings& settings)
{
    return stream << "Effects: showCursor=" << flagText(settings.showCursor)
                  << "; highlightCursor=" << flagText(settings.highlightCursor)
                  << "; highlightClicks=" << flagText(settings.highlightClicks)
                  << "; useClickSounds=" << flagText(settings.useClickSounds) << "; volume=" << settings.volume
                  << "; custom=" << settings.custom.toStdString() << "; keystrokes=" << settings.keystrokes;
}

std::ostream& operator<<(std::ostream& stream, const Tarnwell::WebCameraSettings& settings)
{
    return stream << "Web: enabled=" << flagText(settings.enabled) << "; uid=" << settings.uid
                  << "; fps=" << settings.fps
                  << "; resolution=" << QSize(settings.resolution.width, settings.resolution.height)
                  << "; pos=" << settings.pos << "; size=" << settings.size;
}

std::ostream& operator<<(std::ostream& stream, const Tarnwell::CaptureSettings& settings)
{
    return stream << "Area: " << settings.area << "; sameAsInput=" << flagText(settings.flag) << std::endl
                  << settings.audio << std::endl
                  << settings.effects << std::endl
                  << settings.video << std::endl
                  << settings.webCamera << std::endl
                  << std::endl;
}

} // namespace Vorlix
