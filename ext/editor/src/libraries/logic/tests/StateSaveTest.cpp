#include "StateSaveTestSupport.h"

#include "VUndoStack.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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

} // namespace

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
    EXPECT_EQ(alerts.errors[0].second,
        QStringLiteral("<p>Can not save project on path</p><p>%1</p>").arg(bad.toHtmlEscaped()));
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
