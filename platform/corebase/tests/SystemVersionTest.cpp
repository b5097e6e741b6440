#include <corebase/StackDebugInfo.h>
#include <corebase/SystemVersion.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <string>

namespace {

struct ReleaseCase
{
    const char* content;
    int majorNumber;
    int minorNumber;
};

class SystemVersionTest : public ::testing::TestWithParam<ReleaseCase>
{ };

TEST_P(SystemVersionTest, ReadsTheReleaseNumberNotTheKernel)
{
    char path[] = "/tmp/kw-os-release-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream file(path);
        file << "NAME=\"Some Linux\"\n" << GetParam().content << "\nVERSION_CODENAME=x\n";
    }
    const Vorlix::Core::SystemVersion version = Vorlix::Core::GetSystemVersion(path);
    std::remove(path);
    EXPECT_EQ(version.majorNumber, GetParam().majorNumber);
    EXPECT_EQ(version.minorNumber, GetParam().minorNumber);
}

INSTANTIATE_TEST_SUITE_P(Releases, SystemVersionTest,
    ::testing::Values(ReleaseCase {"VERSION_ID=\"12\"", 12, 0}, ReleaseCase {"VERSION_ID=22.04", 22, 4},
        ReleaseCase {"VERSION_ID='10.6'", 10, 6}, ReleaseCase {"ID=debian", 0, 0},
        ReleaseCase {"VERSION_ID=\"rolling\"", 0, 0}));

TEST(SystemVersion, MissingFileGivesZero)
{
    const Vorlix::Core::SystemVersion version = Vorlix::Core::GetSystemVersion("/nonexistent/os-release");
    EXPECT_EQ(version.majorNumber, 0);
    EXPECT_EQ(version.minorNumber, 0);
}

TEST(StackDebugInfo, ScopesOpenAndCloseInOrder)
{
    const auto before = Vorlix::Core::StackDebugInfo::Current().size();
    {
        Vorlix::Core::StackDebugInfo::Descr outer("a", "f");
        {
            Vorlix::Core::StackDebugInfo::Descr inner("b", "g");
            const auto scopes = Vorlix::Core::StackDebugInfo::Current();
            ASSERT_EQ(scopes.size(), before + 2);
            EXPECT_EQ(scopes[before], "a:f");
            EXPECT_EQ(scopes[before + 1], "b:g");
        }
        EXPECT_EQ(Vorlix::Core::StackDebugInfo::Current().size(), before + 1);
    }
    EXPECT_EQ(Vorlix::Core::StackDebugInfo::Current().size(), before);
}

} // namespace
