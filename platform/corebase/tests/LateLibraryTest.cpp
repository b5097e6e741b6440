#include <gtest/gtest.h>

#include <corebase/LateLibrary.h>

using namespace Vorlix::Core;

// What is missing ends the process as the loader ends a program whose libraries are missing.
TEST(LateLibraryTest, AMissingLibraryOrFunctionEndsTheProcessAsTheLoaderWould)
{
    EXPECT_EXIT(OpenLibraryOrExit("libno-such-library.so.1"), ::testing::ExitedWithCode(127),
        "error while loading shared libraries: libno-such-library.so.1: cannot open shared object file");
    EXPECT_EXIT(LibraryFunctionOrExit(OpenLibraryOrExit("libc.so.6"), "no_such_function"),
        ::testing::ExitedWithCode(127), "error while loading shared libraries: .*no_such_function");
}
