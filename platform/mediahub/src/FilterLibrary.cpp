#include "FilterLibrary.h"

#include <corebase/LateLibrary.h>

namespace Vorlix::Proc::Av {

namespace {

FilterLibrary open()
{
    void* handle = Core::OpenLibraryOrExit("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR));
    FilterLibrary library {};
#define KW_RESOLVE(name) Core::ResolveOrExit(handle, #name, library.name)
    KW_RESOLVE(avfilter_get_by_name);
    KW_RESOLVE(avfilter_graph_alloc);
    KW_RESOLVE(avfilter_graph_alloc_filter);
    KW_RESOLVE(avfilter_graph_config);
    KW_RESOLVE(avfilter_graph_create_filter);
    KW_RESOLVE(avfilter_graph_free);
    KW_RESOLVE(avfilter_graph_parse_ptr);
    KW_RESOLVE(avfilter_init_str);
    KW_RESOLVE(avfilter_inout_alloc);
    KW_RESOLVE(avfilter_inout_free);
    KW_RESOLVE(avfilter_link);
    KW_RESOLVE(av_buffersrc_add_frame_flags);
    KW_RESOLVE(av_buffersink_get_frame);
    KW_RESOLVE(av_buffersink_get_time_base);
#undef KW_RESOLVE
    return library;
}

} // namespace

const FilterLibrary& filters()
{
    static const FilterLibrary library = open();
    return library;
}

} // namespace Vorlix::Proc::Av
