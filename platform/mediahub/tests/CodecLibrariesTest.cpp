#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <testsupport/TestMedia.h>

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/macros.h>
}

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

bool loaded(const char* library)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Whether the codec and the container library are in the process, as "codecs containers".
void report(const char* when)
{
    std::fprintf(stderr, "%s: %d %d\n", when, int(loaded("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR))),
        int(loaded("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR))));
}

} // namespace

// The codec and container libraries and the many they pull in stay out of a process, even one that
// started the media layer, until it reads a file.
TEST(CodecLibrariesTest, AreLoadedByTheFirstFileReadNotWithTheMediaLayer)
{
    const QString path = Klipwerk::Test::TestMedia::video();
    ASSERT_FALSE(path.isEmpty());
    // In a process of its own: other tests of this one may have read files before.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            report("at start");
            Core::CoreManager::Instance().Initialize({}, Core::PluginManager());
            report("started");
            RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
            std::fprintf(stderr, "streams: %d\n", reader->GetStreamCount());
            report("after a file");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "at start: 0 0\nstarted: 0 0\nstreams: 2\nafter a file: 1 1");
}
