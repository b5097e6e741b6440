#include <corebase/ProcessQuery.h>
#include <testsupport/TempDir.h>

#include <QDir>

#include <gtest/gtest.h>

using Vorlix::Core::Details::BaseName;
using Vorlix::Core::Details::ReadCommandLine;

class ProcessQuery : public Klipwerk::Test::TempDir
{
};

TEST_F(ProcessQuery, CommandLinesSplitAndUnreadableOnesCountAsEmpty)
{
    const std::vector<std::string> own = ReadCommandLine("/proc/self");
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(BaseName(own.front()), "corebase_tests");

    // A read that fails after the open, as when the process ends meanwhile: here a folder stands in for the file.
    ASSERT_TRUE(QDir(path()).mkdir("cmdline"));
    EXPECT_TRUE(ReadCommandLine(path().toStdString()).empty());
    EXPECT_TRUE(ReadCommandLine(filePath("absent").toStdString()).empty());
}
