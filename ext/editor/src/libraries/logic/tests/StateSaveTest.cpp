#include "StateSaveTestSupport.h"

#include "VUndoStack.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTest>
#include <testsupport/LogLines.h>
#include <unistd.h>
#include <sys/wait.h>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <cerrno>
#include <QFile>

using namespace StateSaveTest;

namespace {

QString ext()
{
    return Settings::projectFileExtension();
}

class StateSave : public StateFixture
{
protected:
    // A timeline with a state record, as the main window has one.
    Timeline::Object* project(StateRecord const** record = nullptr)
    {
        Timeline::Object* timeline = owner.create();
        StateRecord const* asked = watcher.ask(timeline);
        if (record)
            *record = asked;
        return timeline;
    }

    QString projectFile(QString const& name) const { return filePath(name + QLatin1Char('.') + ext()); }
};

// The editor's controller with its autosave timer, and the timer events that reach that timer.
class AutosaveTimer : public Klipwerk::Test::TempDir, public QObject
{
protected:
    AutosaveTimer() { QCoreApplication::instance()->installEventFilter(this); }
    ~AutosaveTimer() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && watched->parent() == &controller)
            ++wakes;
        return QObject::eventFilter(watched, event);
    }

    int wakesOver(int ms)
    {
        int const before = wakes;
        QTest::qWait(ms);
        return wakes - before;
    }

    int wakes = 0;
    TestSettings settings {path()};
    TimelineOwner owner;
    StateWatcher watcher;
    AlertLog alerts;
    State::Controller controller {true};
};

} // namespace

// An open project with nothing to autosave never wakes the timer; a change wakes it until its autosave is written.
TEST_F(AutosaveTimer, SleepsWithNothingToAutosaveAndWakesForAChange)
{
    Timeline::Object* timeline = owner.create();
    StateRecord const* record = watcher.ask(timeline);
    QString const target = filePath(QStringLiteral("film.") + ext());
    controller.save(timeline, Types::String(target));
    QString const autosave = QString(State::Controller::savePath2autoSavePath(Types::String(target)));
    ASSERT_TRUE(record->isAutoSaved);
    EXPECT_EQ(wakesOver(350), 0) << "saved";

    owner.addClips(timeline, 1);
    QDeadlineTimer deadline(20000);
    while (!(record->isAutoSaved && QFile::exists(autosave)) && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(QFile::exists(autosave));
    EXPECT_TRUE(record->isAutoSaved);
    EXPECT_GT(wakes, 0);
    EXPECT_EQ(wakesOver(350), 0) << "autosaved";
}

TEST_F(StateSave, PathsMapByLiteralSuffixAndNeverOntoThemselves)
{
    ASSERT_FALSE(ext().isEmpty());
    QString const e = ext();
    struct Case
    {
        QString project;
        QString autosave;
    };
    Case const cases[] = {
        {QString(), path() + QDir::separator() + QStringLiteral("autosave.") + e},
        {QStringLiteral("/a/My film.") + e, QStringLiteral("/a/My film.autosave.") + e},
        {QStringLiteral("/p/a.b.") + e, QStringLiteral("/p/a.b.autosave.") + e},
        // Suffixes full of pattern characters are text like any other.
        {QStringLiteral("/a/x.c++"), QStringLiteral("/a/x.autosave.c++")},
        {QStringLiteral("/a/y.(k|w)*"), QStringLiteral("/a/y.autosave.(k|w)*")},
        {QStringLiteral("/a/z.k$"), QStringLiteral("/a/z.autosave.k$")},
        {QStringLiteral("/a/plain"), QStringLiteral("/a/plainautosave.")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.project.toStdString());
        Types::String const autosave = State::Controller::savePath2autoSavePath(Types::String(c.project));
        EXPECT_EQ(QString(autosave), c.autosave);
        EXPECT_NE(QString(autosave), c.project);
        EXPECT_EQ(QString(State::Controller::autoSavePath2savePath(autosave)), c.project);
    }
    // A project path maps back onto itself; a numbered untitled autosave has no project either.
    QString const plainProject = QStringLiteral("/p/a.b.") + e;
    EXPECT_EQ(QString(State::Controller::autoSavePath2savePath(Types::String(plainProject))), plainProject);
    EXPECT_TRUE(
        State::Controller::autoSavePath2savePath(Types::String(filePath(QStringLiteral("autosave-2.") + e))).isEmpty());
}

TEST_F(StateSave, SaveReplacesTheFileWholeAndDropsTheAutosave)
{
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    owner.addClips(timeline, 3);
    QString const target = projectFile(QStringLiteral("film"));
    ASSERT_TRUE(State::WriteBundle(target, owner.create())); // an older, empty project in the way

    tick(); // autosaves the untitled project
    QString const untitled = State::Controller::savePath2autoSavePath(Types::String());
    ASSERT_TRUE(QFile::exists(untitled));

    controller.save(timeline, Types::String(target));
    EXPECT_TRUE(alerts.errors.empty());
    EXPECT_FALSE(QFile::exists(untitled));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".tmp")));
    EXPECT_EQ(pathOf(record->savePath), target);
    EXPECT_EQ(pathOf(record->autoSavePath), QString(State::Controller::savePath2autoSavePath(Types::String(target))));
    EXPECT_TRUE(record->isSaved);
    EXPECT_TRUE(record->isAutoSaved);

    Serialize::ObjectStorage storage;
    auto const stored = readTimeline(target, storage);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->clips.size(), 3u);
}

TEST_F(StateSave, FailedSaveReportsOnceAndKeepsStateAndOldFile)
{
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    QString const good = projectFile(QStringLiteral("good"));
    controller.save(timeline, Types::String(good));
    ASSERT_TRUE(record->isSaved);
    owner.addClips(timeline, 1);
    ASSERT_FALSE(record->isSaved);
    QByteArray const before = [&] {
        QFile file(good);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    QString const blocker = filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a file where a folder should be");
    }
    QString const bad = blocker + QStringLiteral("/<b>x</b>.") + ext();
    int const changes = watcher.changes;
    controller.save(timeline, Types::String(bad));

    ASSERT_EQ(alerts.errors.size(), 1u);
    EXPECT_EQ(alerts.errors[0].first, QStringLiteral("Can not save project file"));
    EXPECT_TRUE(alerts.errors[0].second.startsWith(
        QStringLiteral("<p>Can not save project on path</p><p>%1</p><p>").arg(bad.toHtmlEscaped())))
        << alerts.errors[0].second.toStdString();
    EXPECT_EQ(watcher.changes, changes);
    EXPECT_EQ(pathOf(record->savePath), good);
    EXPECT_FALSE(record->isSaved);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(StateSave, SavingOntoItsOwnAutosaveFileKeepsTheProject)
{
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    owner.addClips(timeline, 2);
    tick();
    QString const autosave = pathOf(record->autoSavePath);
    ASSERT_TRUE(QFile::exists(autosave));

    controller.save(timeline, Types::String(autosave));
    EXPECT_TRUE(QFile::exists(autosave));
    EXPECT_TRUE(record->isSaved);
    EXPECT_NE(pathOf(record->autoSavePath), autosave);
    Serialize::ObjectStorage storage;
    auto const stored = readTimeline(autosave, storage);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->clips.size(), 2u);
}

TEST_F(StateSave, AutosaveLandsAtTheMappedNameAtMostEveryTenSeconds)
{
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    QString const target = projectFile(QStringLiteral("film"));
    controller.save(timeline, Types::String(target));
    QString const autosave = QString(State::Controller::savePath2autoSavePath(Types::String(target)));

    tick();
    EXPECT_FALSE(QFile::exists(autosave)) << "nothing to autosave";

    owner.addClips(timeline, 1);
    EXPECT_FALSE(record->isAutoSaved);
    tick();
    ASSERT_TRUE(QFile::exists(autosave));
    EXPECT_TRUE(record->isAutoSaved);
    EXPECT_FALSE(record->isSaved) << "an autosaved project is still modified";
    EXPECT_FALSE(QFile::exists(autosave + QStringLiteral(".tmp")));

    // A change 1 s later waits until 10 s have passed since the attempt.
    struct Step
    {
        qint64 advance;
        bool autosaved;
    };
    owner.addClips(timeline, 1);
    Step const steps[] = {{1000, false}, {4000, false}, {4899, false}, {101, true}};
    for (Step const& step : steps) {
        tick(step.advance);
        EXPECT_EQ(record->isAutoSaved, step.autosaved) << "after " << step.advance;
    }
    Serialize::ObjectStorage storage;
    auto const stored = readTimeline(autosave, storage);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->clips.size(), 2u);
}

TEST_F(StateSave, FailingAutosavesTryOnlyTheFirstPerPass)
{
    Timeline::Object* first = project();
    Timeline::Object* second = project();
    Timeline::Object* inOrder[] = {first, second};
    if (second < first)
        std::swap(inOrder[0], inOrder[1]);
    for (Timeline::Object* timeline : inOrder) {
        QDir().mkpath(filePath(QStringLiteral("gone")));
        controller.save(timeline, Types::String(filePath(QStringLiteral("gone/p%1.").arg(timeline == first) + ext())));
        owner.addClips(timeline, 1);
    }
    // A file where the folder was: the autosaves cannot make it again.
    QDir(filePath(QStringLiteral("gone"))).removeRecursively();
    {
        QFile blocker(filePath(QStringLiteral("gone")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    tick();
    EXPECT_TRUE(engineOf(inOrder[0]).lastAutoSave.has_value());
    EXPECT_FALSE(engineOf(inOrder[1]).lastAutoSave.has_value());
    EXPECT_FALSE(engineOf(inOrder[0]).state.isAutoSaved);
    tick();
    EXPECT_TRUE(engineOf(inOrder[1]).lastAutoSave.has_value());
    EXPECT_FALSE(engineOf(inOrder[1]).state.isAutoSaved);
}

TEST_F(StateSave, UntitledProjectsNeverShareAnAutosaveFile)
{
    StateRecord const* a = nullptr;
    StateRecord const* b = nullptr;
    Timeline::Object* first = project(&a);
    Timeline::Object* second = project(&b);
    owner.addClips(first, 1);
    owner.addClips(second, 2);
    tick();
    tick();
    ASSERT_TRUE(a->isAutoSaved);
    ASSERT_TRUE(b->isAutoSaved);
    QString const plain = State::Controller::savePath2autoSavePath(Types::String());
    QStringList const paths = {pathOf(a->autoSavePath), pathOf(b->autoSavePath)};
    EXPECT_NE(paths[0], paths[1]);
    EXPECT_TRUE(paths.contains(plain));
    EXPECT_TRUE(paths.contains(filePath(QStringLiteral("autosave-2.") + ext())));
    for (QString const& autosave : paths)
        EXPECT_TRUE(State::Controller::autoSavePath2savePath(Types::String(autosave)).isEmpty());

    // Flushing one leaves the other's file alone.
    controller.flush(first);
    EXPECT_FALSE(QFile::exists(paths[0]));
    EXPECT_TRUE(QFile::exists(paths[1]));
}

TEST_F(StateSave, NothingIsAutosavedBetweenPrepareAndReady)
{
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    QString const target = projectFile(QStringLiteral("old"));
    controller.save(timeline, Types::String(target));
    owner.addClips(timeline, 4);
    controller.flush(timeline);

    controller.prepare(timeline);
    owner.addClips(timeline, 1);
    tick(20000);
    tick(20000);
    EXPECT_FALSE(QFile::exists(QString(State::Controller::savePath2autoSavePath(Types::String(target)))));
    EXPECT_FALSE(QFile::exists(State::Controller::savePath2autoSavePath(Types::String())));

    controller.ready(timeline);
    EXPECT_EQ(record->savePath, nullptr);
    EXPECT_TRUE(record->isSaved);
    EXPECT_TRUE(record->isAutoSaved);
    EXPECT_FALSE(record->canUndo);
    EXPECT_EQ(timeline->clips.size(), 1u);
    owner.addClips(timeline, 1);
    tick(20000);
    EXPECT_TRUE(QFile::exists(State::Controller::savePath2autoSavePath(Types::String())));
}

TEST_F(StateSave, RecordsCarryTheCurrentStateAndChangeOnlyWhenItDoes)
{
    Timeline::Object* timeline = owner.create();
    StateRecord const* first = watcher.ask(timeline);
    EXPECT_TRUE(first->isSaved);
    EXPECT_TRUE(first->isAutoSaved);
    owner.addClips(timeline, 1);
    StateRecord const* second = watcher.ask(timeline);
    for (StateRecord const* record : {first, second}) {
        EXPECT_EQ(record->target, timeline);
        EXPECT_FALSE(record->isSaved);
        EXPECT_FALSE(record->isAutoSaved);
    }
    int const changes = watcher.changes;
    controller.updateState(timeline);
    controller.markAsDirty(timeline);
    EXPECT_EQ(watcher.changes, changes);

    // A removed timeline lets its records go.
    owner.remove(timeline);
    EXPECT_EQ(first->target, nullptr);
    EXPECT_EQ(second->target, nullptr);
    EXPECT_EQ(controller.engine(timeline), nullptr);
    pump();
}

TEST_F(StateSave, AnUntitledAutosaveLeftBehindIsOfferedToTheFirstProject)
{
    QString const plain = State::Controller::savePath2autoSavePath(Types::String());
    ASSERT_TRUE(State::WriteBundle(plain, owner.create()));
    StateRecord const* a = nullptr;
    StateRecord const* b = nullptr;
    project(&a);
    project(&b);
    EXPECT_EQ(pathOf(a->autoSavePath), plain);
    EXPECT_EQ(b->autoSavePath, nullptr);
}

TEST_F(StateSave, AutosaveWritesInFlightNeitherHideChangesNorOutliveASave)
{
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    QString const target = projectFile(QStringLiteral("film"));
    controller.save(timeline, Types::String(target));
    QString const autosave = pathOf(record->autoSavePath);

    // A change made while the bytes are written waits for the next autosave.
    owner.addClips(timeline, 1);
    clock += 100;
    controller.periodic();
    owner.addClips(timeline, 1);
    controller.waitForAutosave();
    EXPECT_FALSE(record->isAutoSaved);
    EXPECT_TRUE(QFile::exists(autosave));

    // A save started while an autosave is written waits for it, then drops the autosave file.
    clock += 10000;
    controller.periodic();
    controller.save(timeline, Types::String(target));
    controller.waitForAutosave();
    EXPECT_FALSE(QFile::exists(autosave));
    EXPECT_FALSE(QFile::exists(autosave + QStringLiteral(".tmp")));
    EXPECT_TRUE(record->isSaved);
    EXPECT_TRUE(record->isAutoSaved);
}

TEST_F(StateSave, AutosaveMakesTheMissingProjectFolders)
{
    // As in a fresh home: nothing of the project folder's chain exists yet.
    QString const folder = filePath(QStringLiteral("home/Videos/Vorlix Klipwerk/Projects"));
    Settings::setProjectPath(folder);
    StateRecord const* untitled = nullptr;
    Timeline::Object* first = project(&untitled);
    owner.addClips(first, 1);
    tick();
    pump();
    EXPECT_TRUE(untitled->isAutoSaved);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/autosave.") + ext()));

    // A saved project whose folder went away autosaves next to where it will be saved again.
    StateRecord const* saved = nullptr;
    Timeline::Object* second = project(&saved);
    QString const target = filePath(QStringLiteral("moved/film.") + ext());
    controller.save(second, Types::String(target));
    ASSERT_TRUE(saved->isSaved);
    QDir(filePath(QStringLiteral("moved"))).removeRecursively();
    owner.addClips(second, 1);
    tick();
    pump();
    EXPECT_TRUE(saved->isAutoSaved);
    EXPECT_TRUE(QFile::exists(pathOf(saved->autoSavePath)));
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(StateSave, AFailingAutosaveIsToldOnceUntilOneSucceedsAgain)
{
    QString const folder = filePath(QStringLiteral("projects"));
    Settings::setProjectPath(folder);
    auto block = [&](bool blocked) {
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        if (blocked) {
            QFile file(folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a file where the project folder should be");
        }
    };
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    QString const autosave = State::Controller::savePath2autoSavePath(Types::String());

    struct Step
    {
        bool blocked;
        bool autosaved;
        std::size_t alerts; // told so far
    };
    // Failures in a row are told once; after a success, the next failure is told again.
    Step const steps[] = {{true, false, 1}, {true, false, 1}, {true, false, 1}, {false, true, 1}, {true, false, 2}};
    for (Step const& step : steps) {
        SCOPED_TRACE(alerts.errors.size());
        block(step.blocked);
        owner.addClips(timeline, 1);
        tick(10000);
        pump();
        EXPECT_EQ(record->isAutoSaved, step.autosaved);
        EXPECT_EQ(QFile::exists(autosave) && QFileInfo(autosave).isFile(), step.autosaved);
        ASSERT_EQ(alerts.errors.size(), step.alerts);
    }
    EXPECT_EQ(alerts.errors[0].first, QStringLiteral("Can not autosave project file"));
    EXPECT_EQ(alerts.errors[0].second,
        QStringLiteral("<p>Can not autosave project on path</p><p>%1</p>"
                       "<p>Changes are kept only when the project is saved.</p>")
            .arg(autosave.toHtmlEscaped()));
}

namespace {

constexpr char const* kFullFolder = "KW_STATE_FULL_FOLDER";

QByteArray contentOf(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The box and the error lines of a failed save name why it failed and where (the line names the file written
// beside the project).
std::string namesTheCause(AlertLog const& alerts, Klipwerk::Test::LogLines const& log, QString const& path,
    QString const& cause)
{
    std::string wrong;
    QString const box = QStringLiteral("<p>Can not save project on path</p><p>%1</p><p>%2</p>")
                            .arg(path.toHtmlEscaped(), cause.toHtmlEscaped());
    if (alerts.errors.size() != 1 || alerts.errors[0].second != box)
        wrong += "the box is not the one naming the path and the cause; ";
    std::vector<std::string> const lines = log.lines(google::GLOG_ERROR, "Error while operating with archive: ");
    if (lines.size() != 1)
        return wrong + "not one archive error line";
    if (lines[0].find(cause.toStdString()) == std::string::npos || lines[0].find(path.toStdString()) == std::string::npos)
        wrong += "the log line names not the cause and the path: " + lines[0] + "; ";
    if (lines[0].find("Throw location unknown") != std::string::npos)
        wrong += "the log line does not know where the error was thrown; ";
    return wrong;
}

class StateSaveOntoAFullDisk : public StateSave
{
};

} // namespace

// Where a folder should be there is a file: the box and the log say so, with the path.
TEST_F(StateSave, TheBoxAndTheLogOfAFailedSaveNameTheCauseAndThePath)
{
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    QString const blocker = filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString const bad = blocker + QStringLiteral("/project.") + ext();
    owner.addClips(timeline, 1);
    Klipwerk::Test::LogLines log;
    controller.save(timeline, Types::String(bad));
    EXPECT_EQ(namesTheCause(alerts, log, bad, QString::fromLocal8Bit(std::strerror(ENOTDIR))), "");
    EXPECT_FALSE(record->isSaved);
}

// The child of the full-disk case: saves a project into its folder, fills the file system and saves again.
// Exits 0 when the box and the log named the full disk and the first file stayed as it was.
TEST_F(StateSaveOntoAFullDisk, SavesTwiceAsAChild)
{
    char const* folder = std::getenv(kFullFolder);
    if (!folder)
        GTEST_SKIP() << "runs as the child of the full-disk case";
    std::string wrong;
    StateRecord const* record = nullptr;
    Timeline::Object* timeline = project(&record);
    QString const target = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("project.") + ext());
    controller.save(timeline, Types::String(target));
    QByteArray const before = contentOf(target);
    if (!record->isSaved || before.isEmpty())
        wrong += "the first save failed; ";
    {
        QFile filler(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        QByteArray const block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    owner.addClips(timeline, 40);
    Klipwerk::Test::LogLines log;
    controller.save(timeline, Types::String(target));
    wrong += namesTheCause(alerts, log, target, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    if (record->isSaved || contentOf(target) != before)
        wrong += "the earlier file did not stay; ";
    std::fprintf(stderr, "%s\n", wrong.c_str());
    std::fflush(stderr);
    std::_Exit(wrong.empty() ? 0 : 1);
}

// A real file system that fills up: a small tmpfs of the child's own mount namespace.
TEST_F(StateSave, ASaveOntoAFullDiskNamesTheFullDiskAndKeepsTheEarlierFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    if (std::system("unshare -m true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no private mount namespace here";
    QString const mountPoint = filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    std::string self(4096, '\0');
    ssize_t const length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(static_cast<std::size_t>(length));
    auto const quoted = [](std::string text) {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    std::string const folder = mountPoint.toStdString();
    std::string const script = "mount --make-rprivate / && mount -t tmpfs -o size=1m tmpfs " + quoted(folder) + " && "
        + kFullFolder + "=" + quoted(folder) + " exec " + quoted(self)
        + " --gtest_filter=StateSaveOntoAFullDisk.SavesTwiceAsAChild >/dev/null";
    int const status = std::system(("unshare -m sh -c " + quoted(script)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save on the full disk did not name the cause (its reason above)";
}
