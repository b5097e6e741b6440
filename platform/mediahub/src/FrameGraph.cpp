#include "FrameGraph.h"

#include "FilterLibrary.h"

#include <algorithm>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <procbase/ProcessingError.h>

extern "C" {
#include <libavutil/opt.h>
}

namespace Vorlix::Proc {

int linkFilterChain(AVFilterGraph* graph, AVFilterContext* source, AVFilterContext* sink, const std::string& chain)
{
    AVFilterInOut* outputs = Av::filters().avfilter_inout_alloc();
    AVFilterInOut* inputs = Av::filters().avfilter_inout_alloc();
    int result = AVERROR(ENOMEM);
    if (outputs && inputs) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        result = Av::filters().avfilter_graph_parse_ptr(graph, chain.c_str(), &inputs, &outputs, nullptr);
        if (result >= 0)
            result = Av::filters().avfilter_graph_config(graph, nullptr);
    }
    Av::filters().avfilter_inout_free(&inputs);
    Av::filters().avfilter_inout_free(&outputs);
    return result;
}

FrameGraph::FrameGraph(std::string description, int threads)
    : m_description(std::move(description))
    , m_threads(std::max(1, threads))
{ }

FrameGraph::FrameGraph(std::string name, FilterMaker maker)
    : m_description(std::move(name))
    , m_maker(std::move(maker))
{ }

FrameGraph::~FrameGraph()
{
    reset();
}

void FrameGraph::reset()
{
    Av::filters().avfilter_graph_free(&m_graph);
    m_source = nullptr;
    m_sink = nullptr;
    m_format = -1;
}

void FrameGraph::configure(const AVFrame* frame)
{
    if (m_graph && frame->width == m_width && frame->height == m_height && frame->format == m_format
        && frame->sample_aspect_ratio.num == m_aspect.num && frame->sample_aspect_ratio.den == m_aspect.den)
        return;
    reset();
    m_graph = Av::filters().avfilter_graph_alloc();
    if (!m_graph)
        VORLIX_THROW(ProcessingError, "Out of memory for a filter graph");
    m_graph->nb_threads = m_threads;
    const AVRational sar = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational {1, 1};
    const std::string arguments = "video_size=" + std::to_string(frame->width) + "x" + std::to_string(frame->height)
        + ":pix_fmt=" + std::to_string(frame->format) + ":time_base=1/1000000:pixel_aspect=" + std::to_string(sar.num)
        + "/" + std::to_string(sar.den);
    int result = Av::filters().avfilter_graph_create_filter(
        &m_source, Av::filters().avfilter_get_by_name("buffer"), "in", arguments.c_str(), nullptr, m_graph);
    if (result >= 0)
        result = Av::filters().avfilter_graph_create_filter(
            &m_sink, Av::filters().avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, m_graph);
    if (result >= 0) {
        std::vector<AVPixelFormat> formats;
        for (int code = 0; code <= PixFmt::BGRA; ++code) {
            const AVPixelFormat format = Av::toAvPixelFormat(code);
            if (format != AV_PIX_FMT_NONE && code != PixFmt::PAL8 && code != PixFmt::MONOWHITE
                && code != PixFmt::MONOBLACK)
                formats.push_back(format);
        }
        formats.push_back(AV_PIX_FMT_NONE);
        result = av_opt_set_int_list(m_sink, "pix_fmts", formats.data(), AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
    }
    if (result >= 0 && m_maker) {
        AVFilterContext* filter = nullptr;
        result = m_maker(m_graph, &filter);
        if (result >= 0 && !filter)
            result = AVERROR(EINVAL);
        if (result >= 0)
            result = Av::filters().avfilter_link(m_source, 0, filter, 0);
        if (result >= 0)
            result = Av::filters().avfilter_link(filter, 0, m_sink, 0);
        if (result >= 0)
            result = Av::filters().avfilter_graph_config(m_graph, nullptr);
    } else if (result >= 0) {
        result = linkFilterChain(m_graph, m_source, m_sink, m_description);
    }
    if (result < 0) {
        reset();
        Av::fail("Cannot build the filter chain " + m_description, result);
    }
    m_width = frame->width;
    m_height = frame->height;
    m_format = frame->format;
    m_aspect = frame->sample_aspect_ratio;
}

void FrameGraph::push(const AVFrame* frame)
{
    if (!frame) {
        // A chain that cannot take the end any more has nothing left to give either.
        if (m_graph && Av::filters().av_buffersrc_add_frame_flags(m_source, nullptr, 0) < 0)
            reset();
        return;
    }
    configure(frame);
    const int result
        = Av::filters().av_buffersrc_add_frame_flags(m_source, const_cast<AVFrame*>(frame), AV_BUFFERSRC_FLAG_KEEP_REF);
    if (result < 0)
        Av::fail("The filter chain refused a frame", result);
}

Av::FramePtr FrameGraph::pull()
{
    if (!m_graph)
        return nullptr;
    Av::FramePtr frame(av_frame_alloc());
    const int result = Av::filters().av_buffersink_get_frame(m_sink, frame.get());
    if (result < 0)
        return nullptr;
    // Filters may change the time base (the deinterlacer halves it): back to microseconds.
    if (frame->pts != AV_NOPTS_VALUE)
        frame->pts
            = av_rescale_q(frame->pts, Av::filters().av_buffersink_get_time_base(m_sink), AVRational {1, 1000000});
    return frame;
}

Av::FramePtr FrameGraph::process(const AVFrame* frame)
{
    push(frame);
    return pull();
}

} // namespace Vorlix::Proc
