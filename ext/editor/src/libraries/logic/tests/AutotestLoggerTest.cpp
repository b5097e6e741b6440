#include "Autotest/ExportTimeLogger.h"
#include "Autotest/FileOpenLogger.h"
#include "Autotest/ResultLogger.h"

#include "Media/File.h"
#include "Media/FileOpenFailedNotification.h"
#include "PubSub/Publisher.h"
#include "State/Requests.h"
#include "Timeline/Clip.h"
#include "Timeline/FileEngine.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <QTemporaryDir>

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Autotest::LogSetting;
using Autotest::LogSettings;
using ExportState = State::ExportState<Timeline::Object>;

namespace {

QString const kRule(69, QLatin1Char('/'));

QString readAll(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// Owns one export record and moves it on, as the export dialog does.
class ExportRun : public State::ExportStateView<Timeline::Object>
{
public:
    ExportRun()
        : PubSub::Agent("AutotestLoggerTest::ExportRun")
    { }
    ~ExportRun() override
    {
        if (knows(&state))
            doRemove(&state);
    }
    void publish() { doAdd(&state, true); }
    template <class Edit> void edit(Edit&& change)
    {
        ExportState edited(state);
        change(edited);
        doChange(&state, &edited);
    }

    ExportState state;
};

// Sends the load of a project, as the project state does.
class ProjectLoader : public PubSub::Publisher<State::SaveLoad<Timeline::Object>>
{
public:
    ProjectLoader()
        : PubSub::Agent("AutotestLoggerTest::ProjectLoader")
    { }
    void load(Timeline::Object const* timeline, QString const& path)
    {
        Types::String const text(path);
        publish(State::SaveLoad<Timeline::Object>(timeline, State::SaveLoad<Timeline::Object>::Load, &text));
    }
};

struct ExportTimeline
{
    ExportTimeline()
    {
        timeline.width = 1280;
        timeline.height = 720;
        timeline.frameRateN = 30;
        timeline.frameRateD = 1;
        timeline.sampleRate = 44100;
        timeline.resizeMode = Media::Video::Crop;
    }
    Timeline::Object timeline;
};

QString exportReport(QString const& outputFile, QString const& status, QString const& project = QString(),
    QString const& files = QString())
{
    return kRule + "\nTest type    :\tExport time measure\n\nInput project:\t" + project + "\nOutput file  :\t"
        + outputFile + "\n\n" + files
        + "--Project--\nResolution :\t1280 x 720\nFrame rate :\t30 / 1\nSample rate:\t44100\nResize mode:\tcrop\n\n"
          "--Export--\nQuality    :\tbest\nPreset     :\tmp4-h264\n\n"
          "--Output--\nResolution :\t640 x 360\nFrame rate :\t25 / 1\nSample rate:\t48000\n\n"
          "Export duration (s):\t7\nExport Status      :\t"
        + status + "\n" + kRule + "\n\n";
}

// Starts an export of the timeline and ends it as the case says.
void playExport(ExportRun& run, Timeline::Object const* timeline, bool finished, bool failed, bool aborted,
    std::string const& error)
{
    run.publish();
    run.edit([&](ExportState& state) {
        state.target = timeline;
        state.isStarted = true;
        state.presetId = "mp4-h264";
        state.outputFile = "/out/result.mp4";
        state.quality = 2;
        state.outputVideo.width = 640;
        state.outputVideo.height = 360;
        state.outputVideo.frameRateN = 25;
        state.outputVideo.frameRateD = 1;
        state.outputAudio.sampleRate = 48000;
    });
    run.edit([&](ExportState& state) {
        state.elapsedTime = 7;
        state.isFinished = finished;
        state.isFailed = failed;
        state.isAborted = aborted;
        state.errorMessage = error;
    });
}

struct OutcomeCase
{
    char const* name;
    bool finished;
    bool failed;
    bool aborted;
    std::string error;
    char const* status;
};

TEST(AutotestExportLog, ReportTellsSettingsAndOutcomeOfTheExport)
{
    std::vector<OutcomeCase> const cases = {
        {"finished", true, false, false, "", "OK"},
        {"failed", true, true, false, "Disk full", "FAIL (Disk full)"},
        {"cancelled", true, false, true, "", "FAIL ()"},
        {"still running", false, false, false, "", "FAIL ()"},
    };
    for (OutcomeCase const& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QString const log = folder.filePath("export.log");
        Types::String const path(log);
        ExportTimeline project;
        ExportRun run;
        bool passed = false;
        {
            Autotest::ExportTimeLogger logger;
            logger.setOutput(&path, LogSetting::LogClear);
            ProjectLoader().load(&project.timeline, "/in/project.klwp");
            playExport(run, &project.timeline, c.finished, c.failed, c.aborted, c.error);
            // Later changes of the timeline do not reach the report: it tells the settings at the start.
            project.timeline.width = 1920;
            run.edit([](ExportState& state) { state.progress = 1.0; });
            passed = logger.succeeded();
            testing::internal::CaptureStdout();
        }
        QString const printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        QString const expected = exportReport("/out/result.mp4", c.status, "/in/project.klwp");
        EXPECT_EQ(readAll(log).toStdString(), expected.toStdString());
        EXPECT_EQ(printed.toStdString(), expected.toStdString());
        EXPECT_EQ(passed, QString(c.status) == "OK");
    }
}

TEST(AutotestExportLog, AnExportThatNeverStartedReportsZerosAndFails)
{
    QTemporaryDir folder;
    QString const log = folder.filePath("export.log");
    Types::String const path(log);
    {
        Autotest::ExportTimeLogger logger;
        logger.setOutput(&path, {});
        EXPECT_FALSE(logger.succeeded());
    }
    QString const text = readAll(log);
    EXPECT_TRUE(text.contains("--Project--\nResolution :\t0 x 0\nFrame rate :\t0 / 0\nSample rate:\t0\n"
                              "Resize mode:\tletterbox\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("--Output--\nResolution :\t0 x 0\nFrame rate :\t0 / 0\nSample rate:\t0\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Export Status      :\tFAIL ()\n" + kRule + "\n\n")) << text.toStdString();
}

TEST(AutotestExportLog, ReportsAreAppendedUnlessTheLogIsCleared)
{
    QTemporaryDir folder;
    QString const log = folder.filePath("export.log");
    Types::String const path(log);
    ExportTimeline project;
    auto runOnce = [&](LogSettings settings) {
        ExportRun run;
        Autotest::ExportTimeLogger logger;
        logger.setOutput(&path, settings);
        playExport(run, &project.timeline, true, false, false, "");
    };
    QString const one = exportReport("/out/result.mp4", "OK");
    runOnce({});
    runOnce({});
    EXPECT_EQ(readAll(log).toStdString(), (one + one).toStdString());
    runOnce(LogSetting::LogClear);
    EXPECT_EQ(readAll(log).toStdString(), one.toStdString());
}

TEST(AutotestExportLog, WithoutALogPathNothingIsWrittenAnywhere)
{
    ExportTimeline project;
    ExportRun run;
    testing::internal::CaptureStdout();
    {
        Autotest::ExportTimeLogger logger;
        logger.setOutput(nullptr, LogSetting::LogClear);
        playExport(run, &project.timeline, true, false, false, "");
        EXPECT_TRUE(logger.succeeded());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(AutotestExportLog, FileInfoListsEachSourceFileOnceInPathOrder)
{
    Types::String const moviePath("/media/b-movie.mp4");
    Types::String const songPath("/media/a-song.mp3");
    Media::File movie;
    movie.path = &moviePath;
    movie.format = "mov,mp4";
    Media::File::Track::Video picture;
    picture.width = 1280;
    picture.height = 720;
    picture.frameRateN = 30;
    picture.frameRateD = 1;
    movie.videoTracks.push_back(&picture);
    Media::File::Track::Audio movieSound;
    movieSound.sampleRate = 44100;
    movie.audioTracks.push_back(&movieSound);
    Media::File song;
    song.path = &songPath;
    song.format = "mp3";
    Media::File::Track::Audio songSound;
    songSound.sampleRate = 48000;
    song.audioTracks.push_back(&songSound);
    Media::File empty; // no path: not listed

    ExportTimeline project;
    Timeline::Clip movieVideo, movieAudio, songClip, emptyClip;
    movieVideo.file = &movie;
    movieAudio.file = &movie;
    songClip.file = &song;
    emptyClip.file = &empty;
    for (Timeline::Clip const* clip : {&movieVideo, &movieAudio, &songClip, &emptyClip})
        project.timeline.clips[clip];

    QTemporaryDir folder;
    QString const log = folder.filePath("export.log");
    Types::String const path(log);
    {
        ExportRun run;
        Autotest::ExportTimeLogger logger;
        logger.setOutput(&path, LogSetting::LogClear | LogSetting::LogFileInfo);
        playExport(run, &project.timeline, true, false, false, "");
    }
    QString const files = "--Project files--\n"
                          "File name  :\t/media/a-song.mp3\nFormat     :\tmp3\n--No video--\nSample rate:\t48000\n\n"
                          "File name  :\t/media/b-movie.mp4\nFormat     :\tmov,mp4\nResolution :\t1280 x 720\n"
                          "Frame rate :\t30 / 1\nSample rate:\t44100\n\n";
    EXPECT_EQ(readAll(log).toStdString(), exportReport("/out/result.mp4", "OK", QString(), files).toStdString());
}

// Tells of files as the timeline's file engine and the media controller do.
class FileEvents : public PubSub::Publisher<Timeline::FileAddingNotification, Timeline::UserFileAnalyzedNotification,
                       Media::FileOpenFailedNotification>
{
public:
    FileEvents()
        : PubSub::Agent("AutotestLoggerTest::FileEvents")
    { }
    void adding(Timeline::Object const* timeline, Media::File const* file)
    {
        publish(Timeline::FileAddingNotification(timeline, file));
    }
    void analyzed(Media::File const* file) { publish(Timeline::UserFileAnalyzedNotification(file)); }
    void failed(Media::File* file, QList<Vorlix::Proc::ProcessingError> errors)
    {
        publish(Media::FileOpenFailedNotification(file, std::move(errors)));
    }
};

TEST(AutotestFileOpenLog, WithoutFilesTheRunSucceedsWithZeroTotals)
{
    QTemporaryDir folder;
    QString const log = folder.filePath("open.log");
    Types::String const path(log);
    {
        auto logger = Autotest::createResultLogger(Autotest::TestType::OpenFiles);
        ASSERT_TRUE(logger);
        logger->setOutput(&path, LogSetting::LogClear);
        EXPECT_TRUE(logger->succeeded());
    }
    EXPECT_EQ(readAll(log).toStdString(),
        (kRule + "\nTest type: Check file opening\n\n" + kRule
            + "\n\nTotal : 0\nOpened: 0\nFailed: 0\n\nTest result: SUCCESS\n" + kRule + "\n")
            .toStdString());
}

TEST(AutotestFileOpenLog, FailedFilesAreListedWithTheirErrors)
{
    Types::String const goodPath("/media/good.mp4");
    Types::String const badPath("/media/bad.mp4");
    Media::File good;
    good.path = &goodPath;
    Media::File bad;
    bad.path = &badPath;
    Media::File unrelated; // never added through a timeline
    Timeline::Object timeline;

    QTemporaryDir folder;
    QString const log = folder.filePath("open.log");
    Types::String const path(log);
    QFile::remove(log);
    {
        QFile earlier(log);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run\n");
    }
    bool passed = true;
    {
        Autotest::FileOpenLogger logger;
        logger.setOutput(&path, {});
        FileEvents events;
        events.adding(&timeline, &good);
        events.adding(&timeline, &bad);
        bad.isFailed = true;
        events.failed(&bad,
            {Vorlix::Proc::ProcessingError("Invalid data found", 1), Vorlix::Proc::ProcessingError("No streams", 2)});
        events.analyzed(&bad);
        good.isOpened = true;
        events.analyzed(&good);
        unrelated.isOpened = true;
        events.analyzed(&unrelated);
        passed = logger.succeeded();
    }
    EXPECT_FALSE(passed);
    EXPECT_EQ(readAll(log).toStdString(),
        ("earlier run\n" + kRule + "\nTest type: Check file opening\n\n"
            + "/media/bad.mp4 - FAILED\n/media/good.mp4 - opened\n" + kRule
            + "\n/media/bad.mp4\nInvalid data found\nNo streams\n\n"
              "\nTotal : 2\nOpened: 1\nFailed: 1\n\nTest result: FAILED\n"
            + kRule + "\n")
            .toStdString());
}

TEST(AutotestResultLog, OnlyTheExportAndFileOpeningTestsKeepALog)
{
    EXPECT_TRUE(dynamic_cast<Autotest::ExportTimeLogger*>(
        Autotest::createResultLogger(Autotest::TestType::ExportTimeMeasure).get()));
    EXPECT_TRUE(
        dynamic_cast<Autotest::FileOpenLogger*>(Autotest::createResultLogger(Autotest::TestType::OpenFiles).get()));
    EXPECT_FALSE(Autotest::createResultLogger(Autotest::TestType::CheckVideoEffects));
    EXPECT_FALSE(Autotest::createResultLogger(Autotest::TestType::CheckTransitions));
}

} // namespace
