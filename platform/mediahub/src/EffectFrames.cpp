#include "EffectFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <procbase/FilterException.h>

#include "ClipEffects.h"
#include "FilterLibrary.h"
#include "FrameAV.h"
#include "FrameGraph.h"

extern "C" {
#include <libavutil/opt.h>
}
#include "ParallelRows.h"

namespace Vorlix::Proc {

namespace EffectFrames {

void throwForeignRecord()
{
    VORLIX_THROW(FilterException, "Settings of another effect");
}

double safe(double value, double low, double high, double fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, low, high);
}

int safe(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

double pixels(double fraction, int width, double low, double high)
{
    return safe(fraction * width, low, high, low);
}

std::uint64_t seed(long long time, std::uint64_t salt)
{
    return mix(static_cast<std::uint64_t>(time) ^ mix(salt));
}

void unpremultiply(std::uint8_t* pixels, int stride, int width, int height)
{
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x, p += 4) {
                const unsigned a = p[3];
                if (a == 255)
                    continue;
                if (a == 0) {
                    p[0] = p[1] = p[2] = 0;
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
            }
        }
    });
}

void premultiply(std::uint8_t* pixels, int stride, int width, int height)
{
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x, p += 4) {
                const unsigned a = p[3];
                if (a == 255)
                    continue;
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
            }
        }
    });
}

} // namespace EffectFrames

// A chain of the filter library over BGRA pictures of one size, its filters working on
// chainThreads slices of each picture.
class SlicedGraph
{
public:
    SlicedGraph(const std::string& chain, const AVFrame& frame)
    {
        m_graph = Av::filters().avfilter_graph_alloc();
        if (!m_graph)
            VORLIX_THROW(FilterException, "Out of memory for a filter graph");
        m_graph->nb_threads = chainThreads;
        const AVRational sar = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational {1, 1};
        const std::string arguments = "video_size=" + std::to_string(frame.width) + "x" + std::to_string(frame.height)
            + ":pix_fmt=" + std::to_string(frame.format)
            + ":time_base=1/1000000:pixel_aspect=" + std::to_string(sar.num) + "/" + std::to_string(sar.den);
        int result = Av::filters().avfilter_graph_create_filter(
            &m_source, Av::filters().avfilter_get_by_name("buffer"), "in", arguments.c_str(), nullptr, m_graph);
        if (result >= 0)
            result = Av::filters().avfilter_graph_create_filter(
                &m_sink, Av::filters().avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, m_graph);
        if (result >= 0) {
            const AVPixelFormat formats[] = {AV_PIX_FMT_BGRA, AV_PIX_FMT_NONE};
            result = av_opt_set_int_list(m_sink, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
        }
        if (result >= 0)
            result = linkFilterChain(m_graph, m_source, m_sink, chain);
        if (result < 0) {
            Av::filters().avfilter_graph_free(&m_graph);
            Av::fail("Cannot build the filter chain " + chain, result);
        }
    }
    ~SlicedGraph() { Av::filters().avfilter_graph_free(&m_graph); }
    SlicedGraph(const SlicedGraph&) = delete;
    SlicedGraph& operator=(const SlicedGraph&) = delete;

    // The picture the chain makes of `frame`, null when it gives none.
    Av::FramePtr process(AVFrame* frame)
    {
        const int pushed = Av::filters().av_buffersrc_add_frame_flags(m_source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
        if (pushed < 0)
            Av::fail("The filter chain refused a frame", pushed);
        Av::FramePtr output(av_frame_alloc());
        if (!output || Av::filters().av_buffersink_get_frame(m_sink, output.get()) < 0)
            return nullptr;
        return output;
    }

private:
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
};

namespace {

bool opaque(const IDataVideo& frame)
{
    const int width = static_cast<int>(frame.GetWidth());
    const int height = static_cast<int>(frame.GetHeight());
    const std::uint8_t* pixels = frame.GetPlaneData(0);
    const int stride = frame.GetLineSize(0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + 3;
        for (int x = 0; x < width; ++x, p += 4)
            if (*p != 255)
                return false;
    }
    return true;
}

} // namespace

ChainEffect::ChainEffect() = default;
ChainEffect::~ChainEffect() = default;

void ChainEffect::rebuild()
{
    m_graph.reset();
    m_width = 0;
    m_height = 0;
    m_started = false;
}

void ChainEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    ClipPixels::toBgra(frame);
    const int width = static_cast<int>(frame->GetWidth());
    const int height = static_cast<int>(frame->GetHeight());
    if (width <= 0 || height <= 0)
        return;
    const long long time = frame->GetTimeStamp();
    // A seek: a stateful chain forgets the pictures before it.
    const long long step = std::max<long long>(frame->GetDuration(), 1000);
    const bool jumped = m_started && (time <= m_lastTime || time - m_lastTime > 3 * step);
    Av::FramePtr input = Av::toAvFrame(*frame);
    if (!input)
        VORLIX_THROW(FilterException, "Unsupported pixel format for the effect");
    const bool resized = width != m_width || height != m_height;
    if (!m_started || resized || (stateful() && jumped)) {
        m_chain = chainFor(width, height);
        m_graph.reset();
        if (!m_chain.empty())
            m_graph = std::make_unique<SlicedGraph>(m_chain + ",format=bgra", *input);
        m_width = width;
        m_height = height;
    }
    m_lastTime = time;
    m_started = true;
    if (!m_graph)
        return;

    const IDataVideo& source = *frame;
    const bool keepsOpaque = opaque(source);
    if (!keepsOpaque) {
        if (av_frame_make_writable(input.get()) < 0)
            VORLIX_THROW(FilterException, "Cannot copy the picture");
        EffectFrames::unpremultiply(input->data[0], input->linesize[0], width, height);
    }
    input->pts = time;
    Av::FramePtr output = m_graph->process(input.get());
    if (!output)
        VORLIX_THROW(FilterException, "The effect gave no picture");
    if (output->width != width || output->height != height || output->format != AV_PIX_FMT_BGRA)
        VORLIX_THROW(FilterException, "The effect changed the picture's size");
    if (av_frame_make_writable(output.get()) < 0)
        VORLIX_THROW(FilterException, "Cannot copy the picture");

    std::uint8_t* out = output->data[0];
    const int outStride = output->linesize[0];
    if (alphaRule() == AlphaRule::Keep) {
        if (keepsOpaque) {
            Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
                for (int y = begin; y < end; ++y) {
                    std::uint8_t* p = out + static_cast<std::ptrdiff_t>(y) * outStride + 3;
                    for (int x = 0; x < width; ++x, p += 4)
                        *p = 255;
                }
            });
        } else {
            const std::uint8_t* in = source.GetPlaneData(0);
            const int inStride = source.GetLineSize(0);
            Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
                for (int y = begin; y < end; ++y) {
                    std::uint8_t* p = out + static_cast<std::ptrdiff_t>(y) * outStride;
                    const std::uint8_t* a = in + static_cast<std::ptrdiff_t>(y) * inStride + 3;
                    for (int x = 0; x < width; ++x, p += 4, a += 4) {
                        const unsigned alpha = *a;
                        for (int c = 0; c < 3; ++c)
                            p[c] = static_cast<std::uint8_t>((p[c] * alpha + 127) / 255);
                        p[3] = static_cast<std::uint8_t>(alpha);
                    }
                }
            });
        }
    } else {
        const bool fromChainOnly = alphaRule() == AlphaRule::FromChainOnly;
        const std::uint8_t* in = source.GetPlaneData(0);
        const int inStride = source.GetLineSize(0);
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* p = out + static_cast<std::ptrdiff_t>(y) * outStride;
                const std::uint8_t* a = in + static_cast<std::ptrdiff_t>(y) * inStride + 3;
                for (int x = 0; x < width; ++x, p += 4, a += 4) {
                    const unsigned alpha = fromChainOnly ? p[3] : (p[3] * static_cast<unsigned>(*a) + 127) / 255;
                    for (int c = 0; c < 3; ++c)
                        p[c] = static_cast<std::uint8_t>((p[c] * alpha + 127) / 255);
                    p[3] = static_cast<std::uint8_t>(alpha);
                }
            }
        });
    }
    RefPtr<IDataVideo> result = Av::fromAvFrame(output.get(), time, frame->GetDuration());
    if (!result)
        VORLIX_THROW(FilterException, "The effect gave a picture of no known format");
    frame = result;
}

} // namespace Vorlix::Proc
