#include <corebase/ProcessQuery.h>
#include <testsupport/TempDir.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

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

// A program installed as a link of its sibling name beside the caller, but started under its own file name.
TEST_F(ProcessQuery, LinkBesideTheCallerCountsItsTargetsProcesses)
{
    const QString sleepPath = QFileInfo(QStandardPaths::findExecutable("sleep")).canonicalFilePath();
    ASSERT_FALSE(sleepPath.isEmpty());
    const std::string linkName = "Sibling Program " + std::to_string(::getpid());
    const std::string marker = std::to_string(1000 + ::getpid() % 1000) + ".25";

    QProcess sleeper;
    sleeper.start(sleepPath, {QString::fromStdString(marker)});
    ASSERT_TRUE(sleeper.waitForStarted());

    // No link: the name is nobody's.
    EXPECT_FALSE(Vorlix::Core::IsProcessRunning(linkName, marker));

    const QString link = QCoreApplication::applicationDirPath() + "/" + QString::fromStdString(linkName);
    ASSERT_TRUE(QFile::link(sleepPath, link));
    EXPECT_TRUE(Vorlix::Core::IsProcessRunning(linkName, marker));
    EXPECT_TRUE(Vorlix::Core::IsProcessRunning(linkName, ""));
    EXPECT_FALSE(Vorlix::Core::IsProcessRunning(linkName, marker + "0"));
    // A path is never taken as a name beside the caller.
    EXPECT_FALSE(Vorlix::Core::IsProcessRunning("./" + linkName, marker));

    sleeper.kill();
    sleeper.waitForFinished();
    EXPECT_FALSE(Vorlix::Core::IsProcessRunning(linkName, marker));
    QFile::remove(link);
}

// The caller's own check may find nothing to read of a process that ends meanwhile and let it pass (a process
// whose environment cannot be read counts as of the caller's session): one that has ended is not running.
TEST_F(ProcessQuery, AProcessThatEndsWhileItIsCheckedIsNotRunning)
{
    const QString sleepPath = QFileInfo(QStandardPaths::findExecutable("sleep")).canonicalFilePath();
    ASSERT_FALSE(sleepPath.isEmpty());
    const std::string marker = std::to_string(2000 + ::getpid() % 1000) + ".25";
    QProcess sleeper;
    sleeper.start(sleepPath, {QString::fromStdString(marker)});
    ASSERT_TRUE(sleeper.waitForStarted());

    int checked = 0;
    const auto endsWhileChecked = [&](const std::string&) {
        ++checked;
        sleeper.kill();
        sleeper.waitForFinished();
        return true;
    };
    EXPECT_FALSE(Vorlix::Core::IsProcessRunning("sleep", marker, endsWhileChecked));
    EXPECT_EQ(checked, 1);
}
