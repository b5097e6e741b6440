#include "util/Autotest/Parser.h"

#include "Autotest/Controller.h"
#include "Autotest/Object.h"
#include "Filesystem.h"
#include "Types/String.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using Autotest::Object;
using Autotest::TestType;

namespace {

QStringList command(QStringList const& options)
{
    return QStringList {"klipwerk-app"} + options;
}

QString text(Types::String const* value)
{
    return value ? QString(*value) : QStringLiteral("<null>");
}

QStringList files(Object const& test)
{
    QStringList all;
    for (Types::String const* file : test.inputFiles)
        all << text(file);
    return all;
}

TEST(AutotestParser, TestModeNeedsACommandLineOfAutotestOptionsOnly)
{
    struct Case
    {
        QStringList options;
        bool testMode;
    };
    std::vector<Case> const cases = {
        {{"--test-mode"}, true},
        {{"--test-mode", "--test-type", "open-files", "project.klwp"}, true},
        {{"--test-type=open-files"}, false},
        {{"--test-mode", "--mode=slideshow"}, false},
        {{"--test-mode", "--test-customization-config=c.ini"}, false},
        {{"--test-mode", "--log-path"}, false},
        {{"--test-mode", "-t"}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        Autotest::Parser parser;
        EXPECT_EQ(parser.parse(command(c.options)), c.testMode);
        EXPECT_EQ(parser.isTestMode(), c.testMode);
        // Outside test mode no run starts.
        parser.start();
        EXPECT_EQ(parser.test() != nullptr, c.testMode);
    }
}

TEST(AutotestParser, OptionValuesAreReadIntoTheTestRun)
{
    struct Case
    {
        QStringList options;
        int width, height, rateN, rateD, sampleRate, resizeMode, quality, frameCount;
        TestType type;
    };
    std::vector<Case> const cases = {
        {{}, 0, 0, 0, 0, 0, 0, 0, 3, TestType::ExportTimeMeasure},
        {{"--resolution=1920_1080", "--frame-rate", "30000_1001"}, 1920, 1080, 30000, 1001, 0, 0, 0, 3,
            TestType::ExportTimeMeasure},
        {{"--resolution=1920x1080", "--frame-rate=30_1_1"}, 0, 0, 0, 0, 0, 0, 0, 3, TestType::ExportTimeMeasure},
        {{"--resolution=1920_1080_1"}, 0, 0, 0, 0, 0, 0, 0, 3, TestType::ExportTimeMeasure},
        {{"--resolution=abc_720"}, 0, 720, 0, 0, 0, 0, 0, 3, TestType::ExportTimeMeasure},
        {{"--resize-mode=CROP", "--quality=Best", "--sample-rate=44100"}, 0, 0, 0, 0, 44100, 2, 2, 3,
            TestType::ExportTimeMeasure},
        {{"--resize-mode=Stretch", "--quality=excellent"}, 0, 0, 0, 0, 0, 1, 0, 3, TestType::ExportTimeMeasure},
        {{"--frame-count=0", "--test-type=check-transitions"}, 0, 0, 0, 0, 0, 0, 0, 0, TestType::CheckTransitions},
        {{"--frame-count=many", "--sample-rate=fast"}, 0, 0, 0, 0, 0, 0, 0, 0, TestType::ExportTimeMeasure},
        {{"--test-type=Open-Files"}, 0, 0, 0, 0, 0, 0, 0, 3, TestType::ExportTimeMeasure},
        {{"--test-type=open-files"}, 0, 0, 0, 0, 0, 0, 0, 3, TestType::OpenFiles},
        {{"--test-type=check-video-effects"}, 0, 0, 0, 0, 0, 0, 0, 3, TestType::CheckVideoEffects},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        Autotest::Parser parser;
        ASSERT_TRUE(parser.parse(command(QStringList {"--test-mode"} + c.options)));
        Object test;
        parser.fillAutotest(&test);
        EXPECT_EQ(test.projectWidth, c.width);
        EXPECT_EQ(test.projectHeight, c.height);
        EXPECT_EQ(test.frameRateN, c.rateN);
        EXPECT_EQ(test.frameRateD, c.rateD);
        EXPECT_EQ(test.sampleRate, c.sampleRate);
        EXPECT_EQ(test.resizeMode, c.resizeMode);
        EXPECT_EQ(test.quality, c.quality);
        EXPECT_EQ(test.frameCount, c.frameCount);
        EXPECT_EQ(test.testType, c.type);
        EXPECT_EQ(test.currentAction, Autotest::ActionType::ExitEditor);
    }
}

TEST(AutotestParser, PathsAreKeptAsGivenAndAbsentOnesStayNull)
{
    Autotest::Parser parser;
    ASSERT_TRUE(parser.parse(command(
        {"--test-mode", "--input-project", "/in/p.klwp", "--output-file=/out/result", "--preset=MP4 H.264 / AAC"})));
    Object test;
    parser.fillAutotest(&test);
    EXPECT_EQ(text(test.inputProject), "/in/p.klwp");
    EXPECT_EQ(text(test.outputFile), "/out/result");
    EXPECT_EQ(text(test.preset), "MP4 H.264 / AAC");
    EXPECT_EQ(text(test.saveCheckPath), "<null>");
    EXPECT_TRUE(test.inputFiles.empty());
}

TEST(AutotestParser, InputFilesComeFirstThenEachFolderInOrder)
{
    QTemporaryDir root;
    QStringList folders;
    for (char const* name : {"d1", "d2"}) {
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(name)));
        folders << root.filePath(QString::fromLatin1(name));
        for (char const* file : {"x.mp4", "y.mp3"}) {
            QFile media(root.filePath(QStringLiteral("%1/%2").arg(QLatin1String(name), QLatin1String(file))));
            ASSERT_TRUE(media.open(QIODevice::WriteOnly));
        }
    }
    QStringList const first = Filesystem::parseDirectory(folders[1]);
    QStringList const second = Filesystem::parseDirectory(folders[0]);
    ASSERT_FALSE(first.isEmpty());

    Autotest::Parser parser;
    ASSERT_TRUE(parser.parse(
        command({"--test-mode", "--input-files=a.mp4;;b.mp4;", "--input-folders=" + folders[1] + ";;" + folders[0]})));
    Object test;
    parser.fillAutotest(&test);
    EXPECT_EQ(files(test), QStringList({"a.mp4", "b.mp4"}) + first + second);
}

bool runUntil(std::function<bool()> const& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString readAll(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// With nobody to carry the steps out, an export never starts and no file is added.
TEST(AutotestParser, TheEndOfARunWritesItsLogAndTellsWhetherItPassed)
{
    struct Case
    {
        char const* type;
        char const* result;
        bool failed;
    };
    std::vector<Case> const cases = {
        {"export-time-measure", "Export Status      :\tFAIL ()\n", true},
        {"open-files", "Test result: SUCCESS\n", false},
        {"check-transitions", nullptr, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        QTemporaryDir folder;
        QString const log = folder.filePath("run.log");
        Autotest::Controller controller;
        Autotest::Parser parser;
        ASSERT_TRUE(parser.parse(command({"--test-mode", QStringLiteral("--test-type=") + c.type, "--log-path", log})));
        parser.start();
        ASSERT_TRUE(parser.test());
        EXPECT_EQ(controller.runCount(), 1);
        ASSERT_TRUE(runUntil([&] { return controller.runCount() == 0; }));
        EXPECT_EQ(parser.test(), nullptr);
        QString const written = readAll(log);
        if (c.result)
            EXPECT_TRUE(written.contains(c.result)) << written.toStdString();
        else
            EXPECT_FALSE(QFile::exists(log));
        EXPECT_EQ(parser.hasFailed(), c.failed);
    }
}

} // namespace
