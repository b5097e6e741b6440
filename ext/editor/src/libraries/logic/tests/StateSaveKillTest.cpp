#include "StateSaveTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <random>

#include <signal.h>

using namespace StateSaveTest;

namespace {

class StateSaveKill : public Klipwerk::Test::TempDir
{
protected:
    TestSettings settings {path()};

    // Runs the helper to the end; false when it did not save.
    bool saveFully(QString const& project, int clips)
    {
        QProcess helper;
        helper.start(QStringLiteral(KW_STATE_SAVE_KILL_HELPER), {project, QString::number(clips)});
        return helper.waitForFinished(120000) && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    }

    // The clip count of the project at path; -1 when it does not open as a project.
    static int clipCount(QString const& project)
    {
        if (State::GetBundleVersion(project) != State::GetSupportedMaxVersion())
            return -1;
        Serialize::ObjectStorage storage;
        auto const timeline = readTimeline(project, storage);
        if (!timeline)
            return -1;
        return static_cast<int>(timeline->clips.size());
    }
};

} // namespace

TEST_F(StateSaveKill, AKilledSaveLeavesTheOldOrTheNewProjectWhole)
{
    QString const project = filePath(QStringLiteral("film.") + Settings::projectFileExtension());
    int const base = 1500;
    QElapsedTimer full;
    full.start();
    ASSERT_TRUE(saveFully(project, base));
    // Kill points are spread over a little more than one whole run of the helper.
    qint64 const window = std::max<qint64>(full.elapsed() * 6 / 5, 20);
    ASSERT_EQ(clipCount(project), base);

    std::mt19937 random(20261219u);
    std::uniform_int_distribution<qint64> delay(0, window);
    int previous = base;
    int completed = 0;
    for (int run = 0; run < 50; ++run) {
        int const next = base + 1 + run;
        QProcess helper;
        helper.start(QStringLiteral(KW_STATE_SAVE_KILL_HELPER), {project, QString::number(next)});
        ASSERT_TRUE(helper.waitForStarted(30000));
        QThread::msleep(static_cast<unsigned long>(delay(random)));
        if (helper.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
        ASSERT_TRUE(helper.waitForFinished(120000));

        int const found = clipCount(project);
        ASSERT_TRUE(found == previous || found == next)
            << "run " << run << ": the project holds " << found << " clips, expected " << previous << " or " << next;
        completed += found == next;
        previous = found;
    }
    RecordProperty("completed_saves", completed);
}
