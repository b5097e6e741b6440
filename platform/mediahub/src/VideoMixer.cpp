#include "VideoMixer.h"

#include <algorithm>
#include <cstring>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>

#include "CompositionPixels.h"

namespace Vorlix::Proc {

namespace {

// A premultiplied BGRA copy whose every channel is scaled by weight / 255.
RefPtr<IDataVideo> faded(const IDataVideo& frame, int weight)
{
    RefPtr<IDataVideo> copy = frame.Clone();
    const int width = static_cast<int>(copy->GetWidth());
    for (int y = 0; y < static_cast<int>(copy->GetHeight()); ++y) {
        std::uint8_t* row = copy->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * copy->GetLineSize(0);
        for (int i = 0; i < width * 4; ++i)
            row[i] = static_cast<std::uint8_t>((row[i] * weight + 127) / 255);
    }
    return copy;
}

} // namespace

VideoMixer::VideoMixer(RefPtr<IStreamVideo> main)
    : m_main(std::move(main))
{ }

VideoMixer::~VideoMixer() = default;

void VideoMixer::SetFlags(int flags)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_flags = flags;
}

void VideoMixer::AddOverlay(
    const RefPtr<IStreamVideo>& overlay, int layer, int x, int y, OpacityFunction opacity, int)
{
    if (!overlay || !opacity)
        VORLIX_THROW(InvalidArgumentException, "A video mixer overlay needs a stream and an opacity");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Overlay entry;
    entry.stream = overlay;
    entry.layer = layer;
    entry.x = x;
    entry.y = y;
    entry.opacity = std::move(opacity);
    const auto after = std::upper_bound(m_overlays.begin(), m_overlays.end(), layer,
        [](int value, const Overlay& other) { return value < other.layer; });
    m_overlays.insert(after, std::move(entry));
}

int VideoMixer::GetOverlayCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_overlays.size());
}

void VideoMixer::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_main->ReleaseInternalData();
    for (Overlay& overlay : m_overlays)
        overlay.frame = nullptr;
}

const IDataVideo* VideoMixer::frameAt(Overlay& overlay, long long stamp) const
{
    while (!overlay.ended && (!overlay.frame || overlay.frame->GetTimeStamp() + overlay.frame->GetDuration() <= stamp)) {
        RefPtr<IDataVideo> next = overlay.stream->Read();
        if (!next) {
            overlay.ended = true;
            if (!(m_flags & KeepEndedOverlays))
                overlay.frame = nullptr;
            break;
        }
        overlay.frame = Pixels::toBgra(next);
    }
    if (!overlay.frame || overlay.frame->GetTimeStamp() > stamp)
        return nullptr;
    return overlay.frame.get();
}

RefPtr<IDataVideo> VideoMixer::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<IDataVideo> main = m_main->Read();
    if (!main)
        return nullptr;
    // The main frame may be shown elsewhere too, so the picture is drawn on a copy.
    RefPtr<IDataVideo> out = main->GetPixelFormat() == PixFmt::BGRA ? main->Clone() : Pixels::toBgra(main);
    const long long stamp = main->GetTimeStamp();
    for (Overlay& overlay : m_overlays) {
        const IDataVideo* frame = frameAt(overlay, stamp);
        if (!frame)
            continue;
        const int opacity = std::clamp(overlay.opacity(stamp), 0, 255);
        if (opacity == 255)
            Pixels::sourceOver(*out, *frame, overlay.x, overlay.y);
        else if (opacity > 0)
            Pixels::sourceOver(*out, *faded(*frame, opacity), overlay.x, overlay.y);
    }
    out->SetTimeStamp(stamp);
    out->SetDuration(main->GetDuration());
    countRead();
    return out;
}

RefPtr<const Conf::IFormatCodecVideo> VideoMixer::GetFormatCodec() const
{
    RefPtr<const Conf::IFormatCodecVideo> main = m_main->GetFormatCodec();
    if (!main)
        return main;
    RefPtr<Conf::IFormatCodecVideo> codec = main->Clone();
    codec->SetPixelFormat(PixFmt::BGRA);
    return codec;
}

} // namespace Vorlix::Proc
