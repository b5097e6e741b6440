// Automated test runs of the whole program: started from the command line, they open, export or analyse
// by themselves, write their log and end the program with an exit status that tells their result.
#include "ProgramSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <set>

#include <cmath>

using Klipwerk::Test::ProgramSession;
using Klipwerk::Test::TestMedia;
using Klipwerk::Test::Program::probe;
using Klipwerk::Test::Program::streamOf;

namespace {

int const kRunSeconds = 300;

// Two seconds of 1280x720 pictures at 30 fps with a 44.1 kHz tone.
QString acceptanceClip()
{
    return TestMedia::generate("autotest-720p30-2s.mp4",
        {"-f", "lavfi", "-i", "testsrc=s=1280x720:r=30:d=2", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2", "-t", "2",
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ar", "44100"});
}

QString readAll(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class AutotestProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            GTEST_SKIP() << "Xvfb is needed";
        ASSERT_TRUE(session.isReady()) << session.error().toStdString();
    }

    // Runs the program with the options under a time limit; its exit status, 124 when it hung.
    int run(QStringList const& options)
    {
        QProcess* editor = session.start(QStringLiteral("timeout"),
            QStringList {QString::number(kRunSeconds), QStringLiteral(KW_KLIPWERK_APP)} + options);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return -1;
        EXPECT_TRUE(ProgramSession::waitForExit(editor, (kRunSeconds + 20) * 1000));
        output = QString::fromUtf8(editor->readAllStandardOutput());
        errors = QString::fromUtf8(editor->readAllStandardError());
        return editor->exitCode();
    }

    QString home(QString const& name) const { return session.home() + QLatin1Char('/') + name; }

    ProgramSession session;
    QString output;
    QString errors;
};

TEST_F(AutotestProgram, ExportRunExportsTheProjectWithThePresetAndReportsOk)
{
    QString const media = acceptanceClip();
    ASSERT_FALSE(media.isEmpty());
    QString const project = home("project.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project}, &code);
    ASSERT_EQ(code, 0);
    QString const out = home("out");
    ASSERT_TRUE(QDir().mkpath(out));
    QString const log = out + "/export.log";
    {
        QFile earlier(log);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier report\n");
    }

    int const status = run({"--test-mode", "--test-type=export-time-measure", "--input-project=" + project,
        "--output-file=" + out + "/result", "--preset=MP4 H.264 / AAC", "--resolution=1280_720", "--frame-rate=30_1",
        "--sample-rate=44100", "--resize-mode=letterbox", "--quality=good", "--log-path=" + log, "--log-clear",
        "--log-file-info"});
    EXPECT_EQ(status, 0) << errors.right(3000).toStdString();

    QString const report = readAll(log);
    EXPECT_EQ(report.count("Test type    :\tExport time measure"), 1) << report.toStdString();
    EXPECT_EQ(report.count("Export Status      :\tOK\n"), 1) << report.toStdString();
    EXPECT_FALSE(report.contains("an earlier report"));
    EXPECT_TRUE(report.contains("Input project:\t" + project + "\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("File name  :\t" + media + "\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("--Project--\nResolution :\t1280 x 720\nFrame rate :\t30 / 1\nSample rate:\t44100\n"
                                "Resize mode:\tletterbox\n"))
        << report.toStdString();
    EXPECT_TRUE(output.contains(report)) << "the same report on standard output";

    QString const result = out + "/result.mp4";
    ASSERT_TRUE(QFileInfo::exists(result));
    QJsonObject const probed = probe(result);
    QJsonObject const video = streamOf(probed, "video");
    QJsonObject const audio = streamOf(probed, "audio");
    EXPECT_EQ(video.value("width").toInt(), 1280);
    EXPECT_EQ(video.value("height").toInt(), 720);
    EXPECT_EQ(video.value("r_frame_rate").toString(), "30/1");
    // The project runs at 44.1 kHz; the shipped MP4 preset resamples its sound to 48 kHz.
    EXPECT_EQ(audio.value("sample_rate").toString(), "48000");
    double const length = video.value("duration").toString().toDouble();
    EXPECT_LE(std::abs(length - 2.0), 1.0 / 30 + 1e-3) << length;
}

TEST_F(AutotestProgram, OpenFilesRunListsWhatFailedAndExitsWithFailure)
{
    QString const media = acceptanceClip();
    ASSERT_FALSE(media.isEmpty());
    QString const good = home("good.mp4");
    ASSERT_TRUE(QFile::copy(media, good));
    QString const truncated = home("truncated.mp4");
    {
        QFile source(media);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray const whole = source.readAll();
        QFile half(truncated);
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write(whole.left(whole.size() / 2));
    }
    // The folder's own clip counts; links, to a file or back to the folder, are not followed.
    QString const folder = home("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(media, folder + "/inner.mp4"));
    ASSERT_TRUE(QFile::link(good, folder + "/link.mp4"));
    ASSERT_TRUE(QFile::link(folder, folder + "/loop"));
    QString const log = home("open.log");

    int const status = run({"--test-mode", "--test-type=open-files", "--input-files=" + good + ";" + truncated,
        "--input-folders=" + folder, "--log-path=" + log});
    EXPECT_EQ(status, 1) << errors.right(3000).toStdString();

    QString const text = readAll(log);
    EXPECT_TRUE(text.startsWith(QString(69, '/') + "\nTest type: Check file opening\n\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(good + " - opened\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(folder + "/inner.mp4 - opened\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(truncated + " - FAILED\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("link.mp4")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nTotal : 3\nOpened: 2\nFailed: 1\n\nTest result: FAILED\n")) << text.toStdString();
}

TEST_F(AutotestProgram, RunWithoutOptionsBeyondTestModeEndsByItselfAsAFailure)
{
    // No project to open: the run ends without asking, and its export never started.
    int const status = run({"--test-mode"});
    EXPECT_EQ(status, 1) << errors.right(3000).toStdString();
    EXPECT_FALSE(output.contains("Export time measure")) << "no log path, no report";
}

TEST_F(AutotestProgram, StubProjectOfAProjectExportsLikeTheProject)
{
    QString const media = acceptanceClip();
    ASSERT_FALSE(media.isEmpty());
    QString const project = home("project.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project}, &code);
    ASSERT_EQ(code, 0);
    QString const stub = home("stub");
    ASSERT_EQ(run({"--generate-stub-project=" + project, "--generate-stub-out=" + stub}), 0)
        << errors.right(3000).toStdString();
    ASSERT_TRUE(QFileInfo::exists(stub + "/out.klwp"));

    QString const out = home("out");
    QString const log = out + "/export.log";
    int const status = run({"--test-mode", "--input-project=" + stub + "/out.klwp", "--output-file=" + out + "/result",
        "--preset=MP4 H.264 / AAC", "--resolution=1280_720", "--frame-rate=30_1", "--log-path=" + log});
    EXPECT_EQ(status, 0) << errors.right(3000).toStdString();
    QString const report = readAll(log);
    EXPECT_EQ(report.count("Export Status      :\tOK\n"), 1) << report.toStdString();
    QJsonObject const video = streamOf(probe(out + "/result.mp4"), "video");
    EXPECT_EQ(video.value("width").toInt(), 1280);
    EXPECT_EQ(video.value("height").toInt(), 720);
    EXPECT_LE(std::abs(video.value("duration").toString().toDouble() - 2.0), 1.0 / 30 + 1e-3);
}

// Each transition's preview is pictured at its start, its middle and its end.
TEST_F(AutotestProgram, TransitionCheckPicturesEachPreviewAtEvenlySpacedTimes)
{
    QString const pictures = home("checks") + QLatin1Char('/');
    int const status
        = run({"--test-mode", "--test-type=check-transitions", "--frame-count=3", "--save-check-path=" + pictures});
    EXPECT_EQ(status, 0) << errors.right(3000).toStdString();

    std::map<QString, std::set<long long>> times;
    QRegularExpression const name(QStringLiteral("^(.+)_(\\d+)\\.png$"));
    for (QString const& file : QDir(pictures).entryList(QDir::Files)) {
        QRegularExpressionMatch const match = name.match(file);
        ASSERT_TRUE(match.hasMatch()) << file.toStdString();
        EXPECT_FALSE(QImage(pictures + file).isNull()) << file.toStdString();
        times[match.captured(1)].insert(match.captured(2).toLongLong());
    }
    ASSERT_FALSE(times.empty()) << errors.right(3000).toStdString();
    for (auto const& [item, at] : times) {
        SCOPED_TRACE(item.toStdString());
        ASSERT_EQ(at.size(), 3u);
        std::vector<long long> const sorted(at.begin(), at.end());
        EXPECT_EQ(sorted[0], 0);
        EXPECT_GT(sorted[1], 0);
        EXPECT_EQ(sorted[2], 2 * sorted[1]);
    }
}

} // namespace
