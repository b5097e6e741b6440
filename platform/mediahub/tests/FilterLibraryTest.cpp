#include <cstdint>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "FrameGraph.h"

extern "C" {
#include <libavfilter/version_major.h>
#include <libavutil/frame.h>
#include <libavutil/macros.h>
}

using namespace Vorlix::Proc;

namespace {

bool filterLibraryLoaded()
{
    void* handle = dlopen("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

// The filter library and the libraries it pulls in stay out of a process until it filters something.
TEST(FilterLibraryTest, IsLoadedByTheFirstChainNotWithTheMediaLayer)
{
    EXPECT_FALSE(filterLibraryLoaded());

    Av::FramePtr frame(av_frame_alloc());
    frame->width = 4;
    frame->height = 2;
    frame->format = AV_PIX_FMT_GRAY8;
    ASSERT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            frame->data[0][y * frame->linesize[0] + x] = std::uint8_t(x * 10);
    frame->pts = 0;
    FrameGraph flip("hflip");
    Av::FramePtr flipped = flip.process(frame.get());
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->data[0][0], 30);
    EXPECT_TRUE(filterLibraryLoaded());
}
