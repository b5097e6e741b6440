#pragma once

// The filter library, opened when a filter is first made rather than with the program: the editor starts
// without it and the many libraries it pulls in (speech voices, renderers, ...). Private.

#include <cstdint>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace Vorlix::Proc::Av {

// The functions of the filter library the media layer calls, under their own names.
struct FilterLibrary
{
    decltype(&::avfilter_get_by_name) avfilter_get_by_name;
    decltype(&::avfilter_graph_alloc) avfilter_graph_alloc;
    decltype(&::avfilter_graph_alloc_filter) avfilter_graph_alloc_filter;
    decltype(&::avfilter_graph_config) avfilter_graph_config;
    decltype(&::avfilter_graph_create_filter) avfilter_graph_create_filter;
    decltype(&::avfilter_graph_free) avfilter_graph_free;
    decltype(&::avfilter_graph_parse_ptr) avfilter_graph_parse_ptr;
    decltype(&::avfilter_init_str) avfilter_init_str;
    decltype(&::avfilter_inout_alloc) avfilter_inout_alloc;
    decltype(&::avfilter_inout_free) avfilter_inout_free;
    decltype(&::avfilter_link) avfilter_link;
    decltype(&::av_buffersrc_add_frame_flags) av_buffersrc_add_frame_flags;
    decltype(&::av_buffersink_get_frame) av_buffersink_get_frame;
    decltype(&::av_buffersink_get_time_base) av_buffersink_get_time_base;
};

// Opens the library the build linked against (its major version) on the first call. Without it the
// process ends as the loader would have ended it at start.
const FilterLibrary& filters();

} // namespace Vorlix::Proc::Av
