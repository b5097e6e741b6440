#pragma once

#include <functional>
#include <string>

#include "AvCommon.h"

struct AVFilterGraph;
struct AVFilterContext;

namespace Vorlix::Proc {

// Links `source`, the filters of `chain` and `sink` in `graph` and configures the graph; a negative
// error code of the filter library when it cannot.
int linkFilterChain(AVFilterGraph* graph, AVFilterContext* source, AVFilterContext* sink, const std::string& chain);

// A chain of the filter library over pictures ("hflip", "yadif=..."), built for the size and format
// of the frames pushed and rebuilt when they change. Its output keeps to formats with a pixel format
// code. Times are microseconds.
class FrameGraph
{
public:
    // Makes the one filter of a chain in `graph`, its options set before it is initialised, so that
    // no option value is ever parsed as part of a chain description. A negative error code when it
    // cannot.
    using FilterMaker = std::function<int(AVFilterGraph* graph, AVFilterContext** filter)>;

    // `threads`: how many slices of each picture the chain's filters work on at once.
    explicit FrameGraph(std::string description, int threads = 1);
    // `name` only names the chain in error texts.
    FrameGraph(std::string name, FilterMaker maker);
    ~FrameGraph();
    FrameGraph(const FrameGraph&) = delete;
    FrameGraph& operator=(const FrameGraph&) = delete;

    // Null flushes the chain. Throws ProcessingError when the chain cannot take the frame.
    void push(const AVFrame* frame);
    // The next output frame, null when the chain needs more input or has ended.
    Av::FramePtr pull();
    // For stateless chains: the one frame made of `frame`.
    Av::FramePtr process(const AVFrame* frame);
    void reset();

private:
    void configure(const AVFrame* frame);

    std::string m_description;
    FilterMaker m_maker;
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    int m_threads = 1;
    int m_width = 0;
    int m_height = 0;
    int m_format = -1;
    AVRational m_aspect {0, 1};
};

} // namespace Vorlix::Proc
