#include "framealloc/DataVideoFF.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>

namespace Vorlix::Proc {

namespace {

constexpr int lineAlignment = 32;

struct PlaneLayout
{
    int bytesPerPixel; // per sample of the plane
    int shiftX; // horizontal chroma subsampling (log2)
    int shiftY; // vertical chroma subsampling (log2)
};

struct FormatLayout
{
    int planes = 0;
    std::array<PlaneLayout, 3> plane {};
    bool yuv = false;
};

FormatLayout layoutOf(int pixelFormat)
{
    using namespace PixFmt;
    switch (pixelFormat) {
    case YUV420P:
    case YUVJ420P:
        return {3, {{{1, 0, 0}, {1, 1, 1}, {1, 1, 1}}}, true};
    case YUV422P:
    case YUVJ422P:
        return {3, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 0}}}, true};
    case YUV444P:
    case YUVJ444P:
        return {3, {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}}, true};
    case NV12:
    case NV21:
        return {2, {{{1, 0, 0}, {2, 1, 1}, {}}}, true};
    case YUYV422:
    case UYVY422:
        return {1, {{{2, 0, 0}, {}, {}}}, true};
    case GRAY8:
        return {1, {{{1, 0, 0}, {}, {}}}, false};
    case RGB24:
    case BGR24:
        return {1, {{{3, 0, 0}, {}, {}}}, false};
    case ARGB:
    case RGBA:
    case ABGR:
    case BGRA:
        return {1, {{{4, 0, 0}, {}, {}}}, false};
    default:
        return {};
    }
}

struct Yuv
{
    std::uint8_t y, u, v;
};

Yuv toYuv(const Color& c)
{
    const int y = (66 * c.red + 129 * c.green + 25 * c.blue + 128) / 256 + 16;
    const int u = (-38 * c.red - 74 * c.green + 112 * c.blue + 128) / 256 + 128;
    const int v = (112 * c.red - 94 * c.green - 18 * c.blue + 128) / 256 + 128;
    auto clamp = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
    return {clamp(y), clamp(u), clamp(v)};
}

class VideoFrame final : public RefCountImpl<IDataVideo>
{
public:
    VideoFrame(int pixelFormat, const Conf::FrameInfo& info, const FormatLayout& layout)
        : m_pixelFormat(pixelFormat)
        , m_info(info)
        , m_layout(layout)
    {
        for (int p = 0; p < layout.planes; ++p) {
            const PlaneLayout& plane = layout.plane[p];
            const unsigned width = (info.width + (1u << plane.shiftX) - 1) >> plane.shiftX;
            const unsigned height = (info.height + (1u << plane.shiftY) - 1) >> plane.shiftY;
            const int line
                = static_cast<int>((width * plane.bytesPerPixel + lineAlignment - 1) / lineAlignment * lineAlignment);
            m_lineSize[p] = line;
            m_rows[p] = height;
            m_planes[p].assign(static_cast<std::size_t>(line) * height, 0);
        }
        Fill(Color {0, 0, 0, 255});
    }

    long long GetTimeStamp() const override { return m_timeStamp; }
    void SetTimeStamp(long long timeStamp) override { m_timeStamp = timeStamp; }
    long long GetDuration() const override { return m_duration; }
    void SetDuration(long long duration) override { m_duration = duration; }

    int GetPixelFormat() const override { return m_pixelFormat; }
    Conf::FrameInfo GetFrameInfo() const override { return m_info; }
    int GetPlaneCount() const override { return m_layout.planes; }

    std::uint8_t* GetPlaneData(int plane) override { return valid(plane) ? m_planes[plane].data() : nullptr; }
    const std::uint8_t* GetPlaneData(int plane) const override
    {
        return valid(plane) ? m_planes[plane].data() : nullptr;
    }
    int GetLineSize(int plane) const override { return valid(plane) ? m_lineSize[plane] : 0; }

    void Fill(const Color& color) override;

    RefPtr<IDataVideo> Clone() const override { return new VideoFrame(*this); }

private:
    VideoFrame(const VideoFrame& other) = default;

    bool valid(int plane) const { return plane >= 0 && plane < m_layout.planes; }
    void fillPattern(int plane, const std::uint8_t* pattern, int patternSize);

    int m_pixelFormat;
    Conf::FrameInfo m_info;
    FormatLayout m_layout;
    std::array<std::vector<std::uint8_t>, 3> m_planes;
    std::array<int, 3> m_lineSize {};
    std::array<unsigned, 3> m_rows {};
    long long m_timeStamp = 0;
    long long m_duration = 0;
};

void VideoFrame::fillPattern(int plane, const std::uint8_t* pattern, int patternSize)
{
    const PlaneLayout& layout = m_layout.plane[plane];
    const unsigned width = (m_info.width + (1u << layout.shiftX) - 1) >> layout.shiftX;
    const std::size_t used = static_cast<std::size_t>(width) * layout.bytesPerPixel;
    if (m_rows[plane] == 0 || used == 0)
        return;
    // The first row by the pattern, the others copies of it: frames are large and made often.
    std::uint8_t* first = m_planes[plane].data();
    for (std::size_t i = 0; i < used; ++i)
        first[i] = pattern[i % patternSize];
    for (unsigned row = 1; row < m_rows[plane]; ++row)
        std::memcpy(first + static_cast<std::size_t>(row) * m_lineSize[plane], first, used);
}

void VideoFrame::Fill(const Color& c)
{
    using namespace PixFmt;
    const Yuv yuv = toYuv(c);
    switch (m_pixelFormat) {
    case YUV420P:
    case YUVJ420P:
    case YUV422P:
    case YUVJ422P:
    case YUV444P:
    case YUVJ444P:
        fillPattern(0, &yuv.y, 1);
        fillPattern(1, &yuv.u, 1);
        fillPattern(2, &yuv.v, 1);
        break;
    case NV12: {
        const std::uint8_t uv[] = {yuv.u, yuv.v};
        fillPattern(0, &yuv.y, 1);
        fillPattern(1, uv, 2);
        break;
    }
    case NV21: {
        const std::uint8_t vu[] = {yuv.v, yuv.u};
        fillPattern(0, &yuv.y, 1);
        fillPattern(1, vu, 2);
        break;
    }
    case YUYV422: {
        const std::uint8_t p[] = {yuv.y, yuv.u, yuv.y, yuv.v};
        fillPattern(0, p, 4);
        break;
    }
    case UYVY422: {
        const std::uint8_t p[] = {yuv.u, yuv.y, yuv.v, yuv.y};
        fillPattern(0, p, 4);
        break;
    }
    case GRAY8:
        fillPattern(0, &yuv.y, 1);
        break;
    case RGB24: {
        const std::uint8_t p[] = {c.red, c.green, c.blue};
        fillPattern(0, p, 3);
        break;
    }
    case BGR24: {
        const std::uint8_t p[] = {c.blue, c.green, c.red};
        fillPattern(0, p, 3);
        break;
    }
    case ARGB: {
        const std::uint8_t p[] = {c.alpha, c.red, c.green, c.blue};
        fillPattern(0, p, 4);
        break;
    }
    case RGBA: {
        const std::uint8_t p[] = {c.red, c.green, c.blue, c.alpha};
        fillPattern(0, p, 4);
        break;
    }
    case ABGR: {
        const std::uint8_t p[] = {c.alpha, c.blue, c.green, c.red};
        fillPattern(0, p, 4);
        break;
    }
    case BGRA: {
        const std::uint8_t p[] = {c.blue, c.green, c.red, c.alpha};
        fillPattern(0, p, 4);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool DataVideoFF::IsSupported(int pixelFormat)
{
    return layoutOf(pixelFormat).planes > 0;
}

RefPtr<IDataVideo> DataVideoFF::Create(int pixelFormat, const Conf::FrameInfo& frameInfo)
{
    const FormatLayout layout = layoutOf(pixelFormat);
    if (layout.planes == 0)
        VORLIX_THROW(InvalidArgumentException, "Unsupported pixel format " + std::to_string(pixelFormat));
    return new VideoFrame(pixelFormat, frameInfo, layout);
}

} // namespace Vorlix::Proc
