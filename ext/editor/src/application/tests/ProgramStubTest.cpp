// The stub-project tool as the program runs it: a project the editor saved becomes synthetic files and
// "out.klwp", and the editor does not start.
#include "ProgramSupport.h"
#include "StubProbe.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Klipwerk::Test;
using namespace Klipwerk::Test::Program;

namespace {

TEST(EditorProgramStub, WritesSyntheticMediaMatchingEachSourceAndExits)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
        GTEST_SKIP() << "Xvfb and ffprobe are needed";
    ProgramSession session;
    ASSERT_TRUE(session.isReady()) << session.error().toStdString();
    QString const media = toneClip();
    QString const music = musicFile();
    ASSERT_FALSE(media.isEmpty());
    ASSERT_FALSE(music.isEmpty());
    QString const project = session.home() + QStringLiteral("/in/project.klwp");
    QDir().mkpath(QFileInfo(project).absolutePath());
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project, QStringLiteral("2"), music}, &code);
    ASSERT_EQ(code, 0);

    QString const out = session.home() + QStringLiteral("/stub/out");
    QProcess* tool = session.start(QStringLiteral("timeout"),
        {QStringLiteral("300"), QStringLiteral(KW_KLIPWERK_APP), "--generate-stub-project=" + project,
            "--generate-stub-out=" + out});
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(ProgramSession::waitForExit(tool, 320000));
    QString const log = QString::fromLocal8Bit(tool->readAllStandardError());
    ASSERT_EQ(tool->exitStatus(), QProcess::NormalExit) << log.toStdString();
    ASSERT_EQ(tool->exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(QFileInfo(out + "/out.klwp").isFile());
    // The tool ran alone: no editor window came.
    EXPECT_TRUE(session.windowsOfClass(QStringLiteral("klipwerk-app")).isEmpty());

    for (QString const& source : {media, music}) {
        SCOPED_TRACE(source.toStdString());
        Stub::Probed const original = Stub::probe(source);
        Stub::Probed const stub = Stub::probe(QDir(out).filePath(QFileInfo(source).fileName()));
        ASSERT_TRUE(original.ok);
        ASSERT_TRUE(stub.ok);
        EXPECT_EQ(stub.container, original.container);
        ASSERT_EQ(stub.streams.size(), original.streams.size());
        double frameMs = 50;
        for (int i = 0; i < stub.streams.size(); ++i) {
            Stub::ProbedStream const& want = original.streams[i];
            Stub::ProbedStream const& got = stub.streams[i];
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            EXPECT_EQ(got.frameRate, want.frameRate);
            EXPECT_EQ(got.sampleRate, want.sampleRate);
            if (got.type == "video") {
                QStringList const rate = want.frameRate.split('/');
                frameMs = 1000.0 * rate.value(1).toDouble() / rate.value(0).toDouble();
            }
        }
        // The project keeps the length in whole milliseconds; the last audio block may round up.
        EXPECT_NEAR(stub.durationMs, original.durationMs, frameMs + 1) << log.toStdString();
    }
}

} // namespace
