#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    // In a process of its own: other tests of this one may have made chains before.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "loaded at start: %d\n", int(filterLibraryLoaded()));
            Av::FramePtr frame(av_frame_alloc());
            frame->width = 4;
            frame->height = 2;
            frame->format = AV_PIX_FMT_GRAY8;
            frame->pts = 0;
            if (av_frame_get_buffer(frame.get(), 0) < 0)
                std::exit(1);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    frame->data[0][y * frame->linesize[0] + x] = std::uint8_t(x * 10);
            FrameGraph flip("hflip");
            Av::FramePtr flipped = flip.process(frame.get());
            std::fprintf(stderr, "first pixel flipped: %d\nloaded after a chain: %d\n",
                flipped ? flipped->data[0][0] : -1, int(filterLibraryLoaded()));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "loaded at start: 0\nfirst pixel flipped: 30\nloaded after a chain: 1");
}
