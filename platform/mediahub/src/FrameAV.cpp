#include "FrameAV.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>

#include "FrameBuffers.h"
#include "ParallelRows.h"
#include "Scaler.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace Vorlix::Proc {

namespace {

struct Yuv
{
    int y, u, v;
};

Yuv toYuv(const Color& c)
{
    const int y = (66 * c.red + 129 * c.green + 25 * c.blue + 128) / 256 + 16;
    const int u = (-38 * c.red - 74 * c.green + 112 * c.blue + 128) / 256 + 128;
    const int v = (112 * c.red - 94 * c.green - 18 * c.blue + 128) / 256 + 128;
    return {std::clamp(y, 0, 255), std::clamp(u, 0, 255), std::clamp(v, 0, 255)};
}

// Writes one value per component over the whole frame, through the format's descriptor.
void fillFrame(AVFrame* frame, const Color& color)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL)))
        return;
    const bool rgb = desc->flags & AV_PIX_FMT_FLAG_RGB;
    const bool gray = desc->nb_components <= 2 && !rgb;
    const Yuv yuv = toYuv(color);
    // BGRA frames hold premultiplied alpha: colour components scale with alpha.
    const bool premultiplied = frame->format == AV_PIX_FMT_BGRA;
    auto scaled = [&](int value) { return premultiplied ? value * color.alpha / 255 : value; };
    // The line writer ORs 8-bit components into place: start from cleared planes.
    const int planes = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(frame->format));
    for (int plane = 0; plane < planes; ++plane) {
        const bool chromaPlane = !rgb && (plane == 1 || plane == 2);
        const int rows = chromaPlane ? AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h) : frame->height;
        for (int y = 0; y < rows; ++y)
            std::memset(frame->data[plane] + static_cast<std::ptrdiff_t>(y) * frame->linesize[plane], 0,
                static_cast<std::size_t>(std::abs(frame->linesize[plane])));
    }
    std::vector<std::uint16_t> line(static_cast<std::size_t>(std::max(1, frame->width)));
    for (int component = 0; component < desc->nb_components; ++component) {
        int value8 = 0;
        if (rgb) {
            const int values[4] = {scaled(color.red), scaled(color.green), scaled(color.blue), color.alpha};
            value8 = values[component];
        } else if (gray) {
            value8 = component == 0 ? yuv.y : color.alpha;
        } else {
            const int values[4] = {yuv.y, yuv.u, yuv.v, color.alpha};
            value8 = values[component];
        }
        const int depth = desc->comp[component].depth;
        const int value = depth >= 8 ? value8 << (depth - 8) : value8 >> (8 - depth);
        const bool chroma = !rgb && (component == 1 || component == 2);
        const int width = chroma ? AV_CEIL_RSHIFT(frame->width, desc->log2_chroma_w) : frame->width;
        const int height = chroma ? AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h) : frame->height;
        std::fill(line.begin(), line.begin() + width, static_cast<std::uint16_t>(value));
        for (int y = 0; y < height; ++y)
            av_write_image_line2(line.data(), frame->data, frame->linesize, desc, 0, y, component, width, 2);
    }
}

} // namespace

RefPtr<FrameAV> FrameAV::Wrap(const AVFrame* frame, long long timeStamp, long long duration)
{
    const int code = Av::fromAvPixelFormat(static_cast<AVPixelFormat>(frame->format));
    if (code < 0)
        VORLIX_THROW(InvalidArgumentException, "Pixel format without a code");
    RefPtr<FrameAV> result(new FrameAV());
    bool bottomUp = false;
    for (int plane = 0; plane < AV_NUM_DATA_POINTERS; ++plane)
        bottomUp = bottomUp || (frame->data[plane] && frame->linesize[plane] < 0);
    if (bottomUp) {
        // Filters that flip (vflip) hand out rows bottom up; readers of our frames walk rows top
        // down from the plane's start, so such a frame is copied into one of its own.
        Av::FramePtr copy(av_frame_alloc());
        if (!copy)
            VORLIX_THROW(RuntimeException, "Out of memory for a frame");
        copy->format = frame->format;
        copy->width = frame->width;
        copy->height = frame->height;
        if (!Av::getBuffers(copy.get()) || av_frame_copy(copy.get(), frame) < 0
            || av_frame_copy_props(copy.get(), frame) < 0)
            VORLIX_THROW(RuntimeException, "Out of memory for a frame");
        result->m_frame = std::move(copy);
    } else {
        result->m_frame.reset(av_frame_clone(frame));
    }
    if (!result->m_frame)
        VORLIX_THROW(RuntimeException, "Out of memory for a frame");
    result->m_code = code;
    result->m_timeStamp = timeStamp;
    result->m_duration = duration;
    return result;
}

RefPtr<FrameAV> FrameAV::Allocate(AVPixelFormat format, int width, int height, int aspectX, int aspectY)
{
    const int code = Av::fromAvPixelFormat(format);
    if (code < 0 || width <= 0 || height <= 0)
        return nullptr;
    Av::FramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->sample_aspect_ratio = AVRational {std::max(1, aspectX), std::max(1, aspectY)};
    if (av_frame_get_buffer(frame.get(), 32) < 0)
        return nullptr;
    RefPtr<FrameAV> result(new FrameAV());
    result->m_frame = std::move(frame);
    result->m_code = code;
    result->Fill(Color {0, 0, 0, 255});
    return result;
}

Conf::FrameInfo FrameAV::GetFrameInfo() const
{
    const AVRational sar = m_frame->sample_aspect_ratio;
    const bool known = sar.num > 0 && sar.den > 0;
    return Conf::FrameInfo(static_cast<unsigned>(m_frame->width), static_cast<unsigned>(m_frame->height),
        known ? sar.num : 1, known ? sar.den : 1);
}

int FrameAV::GetPlaneCount() const
{
    return av_pix_fmt_count_planes(static_cast<AVPixelFormat>(m_frame->format));
}

std::uint8_t* FrameAV::GetPlaneData(int plane)
{
    if (plane < 0 || plane >= GetPlaneCount())
        return nullptr;
    makeWritable();
    return m_frame->data[plane];
}

const std::uint8_t* FrameAV::GetPlaneData(int plane) const
{
    if (plane < 0 || plane >= GetPlaneCount())
        return nullptr;
    return m_frame->data[plane];
}

int FrameAV::GetLineSize(int plane) const
{
    if (plane < 0 || plane >= GetPlaneCount())
        return 0;
    return m_frame->linesize[plane];
}

void FrameAV::Fill(const Color& color)
{
    makeWritable();
    fillFrame(m_frame.get(), color);
}

RefPtr<IDataVideo> FrameAV::Clone() const
{
    return Wrap(m_frame.get(), m_timeStamp, m_duration);
}

void FrameAV::makeWritable()
{
    if (av_frame_make_writable(m_frame.get()) < 0)
        VORLIX_THROW(RuntimeException, "Out of memory for a frame");
}

FrameView::FrameView(const RefPtr<const IDataVideo>& frame)
    : m_shared(frame)
    , m_timeStamp(frame->GetTimeStamp())
    , m_duration(frame->GetDuration())
{ }

RefPtr<IDataVideo> FrameView::Create(const RefPtr<const IDataVideo>& frame)
{
    if (!frame)
        return nullptr;
    // Views of views share the innermost frame.
    if (const auto* view = dynamic_cast<const FrameView*>(frame.get())) {
        RefPtr<FrameView> result(new FrameView(view->m_shared));
        result->m_timeStamp = frame->GetTimeStamp();
        result->m_duration = frame->GetDuration();
        return result;
    }
    return new FrameView(frame);
}

RefPtr<IDataVideo> FrameView::Clone() const
{
    RefPtr<IDataVideo> copy = Create(m_shared);
    copy->SetTimeStamp(m_timeStamp);
    copy->SetDuration(m_duration);
    return copy;
}

IDataVideo* FrameView::own()
{
    if (!m_owned) {
        // A frame that this view alone holds is its own to write; any other is copied first.
        m_owned = m_shared->GetRefCount() == 1 ? const_cast<IDataVideo*>(m_shared.get()) : m_shared->Clone();
        m_shared = m_owned;
    }
    return m_owned.get();
}

RefPtr<PlacedFrame> PlacedFrame::Create(
    const RefPtr<const IDataVideo>& inner, int x, int y, const Conf::FrameInfo& canvas)
{
    RefPtr<PlacedFrame> result(new PlacedFrame());
    result->m_inner = inner;
    result->m_x = x;
    result->m_y = y;
    result->m_canvas = canvas;
    if (inner) {
        result->m_timeStamp = inner->GetTimeStamp();
        result->m_duration = inner->GetDuration();
    }
    return result;
}

const PlacedFrame* PlacedFrame::of(const IDataVideo& frame)
{
    const IDataVideo* shown = &frame;
    if (const auto* view = dynamic_cast<const FrameView*>(shown))
        shown = view->shared().get();
    const auto* placed = dynamic_cast<const PlacedFrame*>(shown);
    return placed && !placed->m_written ? placed : nullptr;
}

int PlacedFrame::GetPixelFormat() const
{
    return PixFmt::BGRA;
}

std::uint8_t* PlacedFrame::GetPlaneData(int plane)
{
    return plane == 0 ? written().GetPlaneData(0) : nullptr;
}

const std::uint8_t* PlacedFrame::GetPlaneData(int plane) const
{
    return plane == 0 ? static_cast<const IDataVideo&>(whole()).GetPlaneData(0) : nullptr;
}

int PlacedFrame::GetLineSize(int plane) const
{
    return plane == 0 ? whole().GetLineSize(0) : 0;
}

void PlacedFrame::Fill(const Color& color)
{
    written().Fill(color);
}

RefPtr<IDataVideo> PlacedFrame::Clone() const
{
    RefPtr<IDataVideo> copy;
    if (m_written)
        copy = m_whole->Clone();
    else
        copy = Create(m_inner, m_x, m_y, m_canvas);
    copy->SetTimeStamp(m_timeStamp);
    copy->SetDuration(m_duration);
    return copy;
}

IDataVideo& PlacedFrame::whole() const
{
    std::call_once(m_made, [this] {
        Av::FramePtr frame(av_frame_alloc());
        if (!frame)
            VORLIX_THROW(RuntimeException, "Out of memory for a frame");
        frame->format = AV_PIX_FMT_BGRA;
        frame->width = static_cast<int>(std::max(1u, m_canvas.width));
        frame->height = static_cast<int>(std::max(1u, m_canvas.height));
        frame->sample_aspect_ratio = AVRational {std::max(1, m_canvas.aspectX), std::max(1, m_canvas.aspectY)};
        if (!Av::getBuffers(frame.get()))
            VORLIX_THROW(RuntimeException, "Out of memory for a frame");
        const int width = frame->width;
        const std::ptrdiff_t stride = frame->linesize[0];
        std::uint8_t* const pixels = frame->data[0];
        const IDataVideo* inner = m_inner.get();
        const int innerWidth = inner ? static_cast<int>(inner->GetWidth()) : 0;
        const int innerHeight = inner ? static_cast<int>(inner->GetHeight()) : 0;
        Parallel::forRows(frame->height, width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* row = pixels + stride * y;
                if (y < m_y || y >= m_y + innerHeight) {
                    std::memset(row, 0, static_cast<std::size_t>(width) * 4);
                    continue;
                }
                std::memset(row, 0, static_cast<std::size_t>(m_x) * 4);
                std::memcpy(row + m_x * 4,
                    inner->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y - m_y) * inner->GetLineSize(0),
                    static_cast<std::size_t>(innerWidth) * 4);
                std::memset(row + (m_x + innerWidth) * 4, 0, static_cast<std::size_t>(width - m_x - innerWidth) * 4);
            }
        });
        m_whole = FrameAV::Wrap(frame.get(), m_timeStamp, m_duration);
    });
    return *m_whole;
}

IDataVideo& PlacedFrame::written()
{
    IDataVideo& picture = whole();
    m_written = true;
    return picture;
}

namespace Av {

namespace {

// A library frame with the frame's format and size and no pixels; null for a frame without either.
FramePtr describedFrame(const IDataVideo& frame)
{
    const AVPixelFormat format = toAvPixelFormat(frame.GetPixelFormat());
    const Conf::FrameInfo info = frame.GetFrameInfo();
    if (format == AV_PIX_FMT_NONE || info.width == 0 || info.height == 0)
        return nullptr;
    FramePtr result(av_frame_alloc());
    result->format = format;
    result->width = static_cast<int>(info.width);
    result->height = static_cast<int>(info.height);
    result->sample_aspect_ratio = AVRational {info.aspectX, info.aspectY};
    return result;
}

} // namespace

FramePtr toAvFrame(const IDataVideo& frame)
{
    if (const auto* view = dynamic_cast<const FrameView*>(&frame)) {
        FramePtr inner = toAvFrame(*view->shared());
        if (inner)
            inner->pts = frame.GetTimeStamp();
        return inner;
    }
    if (const auto* av = dynamic_cast<const FrameAV*>(&frame)) {
        FramePtr result(av_frame_clone(av->avFrame()));
        if (result)
            result->pts = frame.GetTimeStamp();
        return result;
    }
    FramePtr result = describedFrame(frame);
    if (!result || av_frame_get_buffer(result.get(), 32) < 0)
        return nullptr;
    const auto format = static_cast<AVPixelFormat>(result->format);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    const int planes = std::min(av_pix_fmt_count_planes(format), frame.GetPlaneCount());
    for (int plane = 0; plane < planes; ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        const int rows = chroma && !(desc->flags & AV_PIX_FMT_FLAG_RGB)
            ? AV_CEIL_RSHIFT(result->height, desc->log2_chroma_h)
            : result->height;
        const int bytes = std::min(std::abs(frame.GetLineSize(plane)), result->linesize[plane]);
        av_image_copy_plane(result->data[plane], result->linesize[plane], frame.GetPlaneData(plane),
            frame.GetLineSize(plane), bytes, rows);
    }
    result->pts = frame.GetTimeStamp();
    return result;
}

bool writableAlone(const IDataVideo& frame)
{
    if (frame.GetRefCount() != 1)
        return false;
    if (const auto* view = dynamic_cast<const FrameView*>(&frame))
        return writableAlone(*view->sharedFrame());
    if (const auto* av = dynamic_cast<const FrameAV*>(&frame))
        return av_frame_is_writable(const_cast<AVFrame*>(av->avFrame())) > 0;
    return false;
}

FramePtr borrowAvFrame(const IDataVideo& frame)
{
    if (dynamic_cast<const FrameView*>(&frame) || dynamic_cast<const FrameAV*>(&frame))
        return toAvFrame(frame);
    // No buffers of its own: freeing the frame leaves the pixels alone.
    FramePtr result = describedFrame(frame);
    if (!result)
        return nullptr;
    const int planes = std::min({av_pix_fmt_count_planes(static_cast<AVPixelFormat>(result->format)),
        frame.GetPlaneCount(), AV_NUM_DATA_POINTERS});
    for (int plane = 0; plane < planes; ++plane) {
        result->data[plane] = const_cast<std::uint8_t*>(frame.GetPlaneData(plane));
        result->linesize[plane] = frame.GetLineSize(plane);
    }
    result->pts = frame.GetTimeStamp();
    return result;
}

RefPtr<IDataVideo> fromAvFrame(const AVFrame* frame, long long timeStamp, long long duration)
{
    if (fromAvPixelFormat(static_cast<AVPixelFormat>(frame->format)) >= 0)
        return FrameAV::Wrap(frame, timeStamp, duration);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (!desc || frame->width <= 0 || frame->height <= 0)
        return nullptr;
    const bool alpha = desc->flags & AV_PIX_FMT_FLAG_ALPHA;
    const AVPixelFormat target = alpha ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUV420P;
    FramePtr converted(av_frame_alloc());
    converted->format = target;
    converted->width = frame->width;
    converted->height = frame->height;
    converted->sample_aspect_ratio = frame->sample_aspect_ratio;
    if (!getBuffers(converted.get()) || !scale(*frame, *converted, SWS_BICUBIC))
        return nullptr;
    if (alpha)
        premultiply(converted.get());
    return FrameAV::Wrap(converted.get(), timeStamp, duration);
}

void premultiply(AVFrame* frame)
{
    Parallel::forRows(frame->height, frame->width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* pixel = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
            for (int x = 0; x < frame->width; ++x, pixel += 4) {
                const unsigned a = pixel[3];
                if (a == 255)
                    continue;
                pixel[0] = static_cast<std::uint8_t>((pixel[0] * a + 127) / 255);
                pixel[1] = static_cast<std::uint8_t>((pixel[1] * a + 127) / 255);
                pixel[2] = static_cast<std::uint8_t>((pixel[2] * a + 127) / 255);
            }
        }
    });
}

} // namespace Av

} // namespace Vorlix::Proc
