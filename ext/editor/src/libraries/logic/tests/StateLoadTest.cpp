#include "StateSaveTestSupport.h"

#include "DamagedProjects.h"

#include "Stabilization/Object.h"
#include "State/StateViews.h"

#include <QDateTime>
#include <QDir>

#include <set>

using namespace StateSaveTest;

namespace {

std::set<Timeline::Clip const*> keysOf(std::map<Timeline::Clip const*, Timeline::ClipTiming> const& clips)
{
    std::set<Timeline::Clip const*> keys;
    for (auto const& entry : clips)
        keys.insert(entry.first);
    return keys;
}

class StateLoad : public StateFixture
{
protected:
    StateLoad()
    {
        target = owner.create();
        record = watcher.ask(target);
        owner.addClips(target, 1);
        pump();
    }

    // A project with clips playing the given files, written as a bundle of the current version.
    QString writeProject(QString const& name, std::vector<QString> const& files, int track = 16)
    {
        Timeline::Object project;
        std::map<QString, Media::File*> byPath;
        long long start = 0;
        for (QString const& file : files) {
            Timeline::Clip* clip = owner.newClip(&project, QStringLiteral("clip"));
            if (!file.isEmpty()) {
                if (!byPath.count(file))
                    byPath[file] = owner.newFile(file);
                clip->file = byPath[file];
            }
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::TrackType(track);
            timing.timestamp = start;
            timing.duration = 1000;
            timing.sourceDuration = 1000;
            start += 1000;
            project.clips[clip] = timing;
        }
        QString const path = filePath(name);
        EXPECT_TRUE(State::WriteBundle(path, &project));
        return path;
    }

    QString media(QString const& name, bool create)
    {
        QString const path = filePath(name);
        if (create) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("media");
        }
        return path;
    }

    // Loads and lets the observer finish; the record as published.
    LoadRecord load(QString const& path, std::map<QString, QString> const& replacements = {})
    {
        controller.load(target, Types::String(path));
        EXPECT_NE(observer.current, nullptr);
        LoadRecord const published = observer.seen;
        observer.finish(replacements);
        pump();
        EXPECT_EQ(observer.current, nullptr);
        return published;
    }

    std::map<QString, Timeline::Clip const*> clipsByFile() const
    {
        std::map<QString, Timeline::Clip const*> result;
        for (auto const& entry : target->clips)
            result[entry.first->file ? pathOf(entry.first->file->path) : QString()] = entry.first;
        return result;
    }

    QString ext() const { return Settings::projectFileExtension(); }

    LoadObserver observer;
    Timeline::Object* target = nullptr;
    StateRecord const* record = nullptr;
};

} // namespace

TEST_F(StateLoad, VersionsOutsideTheSupportedRangeFailAndLeaveTheTarget)
{
    QString const current = writeProject(QStringLiteral("current.") + ext(), {QString()}, 1);
    QString const text = filePath(QStringLiteral("text.") + ext());
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a bundle");
    }
    struct Case
    {
        int version; // 0: a file that is no bundle
        bool failed;
        bool obsolete;
        int track; // of the loaded clip; the oldest versions numbered tracks 1 to 5
    };
    Case const cases[] = {
        {23, true, false, 0},
        {1, true, true, 0},
        {0, true, false, 0},
        {2, false, false, 16},
        {22, false, false, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.version);
        QString path = text;
        if (c.version != 0) {
            path = filePath(QStringLiteral("v%1.").arg(c.version) + ext());
            ASSERT_TRUE(rewriteVersion(current, path, c.version));
            ASSERT_EQ(State::GetBundleVersion(path), c.version);
        }
        auto const before = keysOf(target->clips);
        LoadRecord const published = load(path);
        EXPECT_TRUE(published.isStarted);
        EXPECT_EQ(published.isFailed, c.failed);
        EXPECT_EQ(published.isObsolete, c.obsolete);
        if (c.failed) {
            EXPECT_EQ(keysOf(target->clips), before);
            continue;
        }
        ASSERT_EQ(target->clips.size(), 1u);
        EXPECT_EQ(static_cast<int>(target->clips.begin()->second.track), c.track);
        EXPECT_EQ(pathOf(record->savePath), path);
        EXPECT_TRUE(record->isSaved);
        EXPECT_TRUE(record->canUndo) << "the whole load is one undo step";
    }
}

TEST_F(StateLoad, AnUnreadableBundleFailsWithoutTouchingTheTarget)
{
    QString const current = writeProject(QStringLiteral("good.") + ext(), {QString()});
    QString const broken = filePath(QStringLiteral("broken.") + ext());
    {
        QuaZip zip(broken);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        QuaZip source(current);
        ASSERT_TRUE(source.open(QuaZip::mdUnzip));
        ASSERT_TRUE(source.setCurrentFile(QStringLiteral("versions.xml")));
        QuaZipFile in(&source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QuaZipFile out(&zip);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("versions.xml"))));
        out.write(in.readAll());
        out.close();
        QuaZipFile archive(&zip);
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("project.xml"))));
        archive.write("<Archive><RootObject type=\"NoSuchType\"");
        archive.close();
    }
    ASSERT_EQ(State::GetBundleVersion(broken), 22);
    auto const before = keysOf(target->clips);
    bool const canUndo = record->canUndo;
    LoadRecord const published = load(broken);
    EXPECT_TRUE(published.isFailed);
    EXPECT_EQ(keysOf(target->clips), before);
    EXPECT_EQ(record->canUndo, canUndo);
}

TEST_F(StateLoad, AutosavesLoadAsModifiedProjectsWithTheirProjectPath)
{
    QString const project = writeProject(QStringLiteral("my.") + ext(), {QString()});
    QString const autosave = QString(State::Controller::savePath2autoSavePath(Types::String(project)));
    ASSERT_TRUE(QFile::copy(writeProject(QStringLiteral("newer.") + ext(), {QString(), QString()}), autosave));
    QString const untitled = QString(State::Controller::savePath2autoSavePath(Types::String()));
    ASSERT_TRUE(QFile::copy(autosave, untitled));

    load(autosave);
    EXPECT_EQ(target->clips.size(), 2u);
    EXPECT_EQ(pathOf(record->savePath), project);
    EXPECT_EQ(pathOf(record->autoSavePath), autosave);
    EXPECT_FALSE(record->isSaved);
    EXPECT_TRUE(record->isAutoSaved);
    owner.addClips(target, 1);
    tick();
    EXPECT_TRUE(record->isAutoSaved);
    Serialize::ObjectStorage storage;
    auto const stored = readTimeline(autosave, storage);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->clips.size(), 3u);

    controller.flush(target);
    load(untitled);
    EXPECT_EQ(record->savePath, nullptr);
    EXPECT_FALSE(record->isSaved);
    EXPECT_TRUE(record->isAutoSaved);
}

TEST_F(StateLoad, SuffixDecidesWhetherTheProjectIsAdapted)
{
    struct Case
    {
        QString name;
        bool adapted;
    };
    Case const cases[] = {
        {QStringLiteral("upper.") + ext().toUpper(), false},
        {QStringLiteral("other.zip"), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString const path = writeProject(c.name, {QString()});
        LoadRecord const published = load(path);
        EXPECT_FALSE(published.isFailed);
        EXPECT_EQ(published.isAdapted, c.adapted);
        EXPECT_EQ(record->savePath == nullptr, c.adapted);
        EXPECT_EQ(record->isSaved, !c.adapted);
        EXPECT_EQ(record->isAutoSaved, !c.adapted);
        controller.flush(target);
    }
}

TEST_F(StateLoad, MissingFilesAreListedOnceAndRelocatedOrKept)
{
    QString const shared = media(QStringLiteral("moved.mp4"), false);
    QString const lost = media(QStringLiteral("lost.mp4"), false);
    QString const present = media(QStringLiteral("here.mp4"), true);
    QString const found = media(QStringLiteral("found/new name.mp4"), false);
    QDir().mkpath(filePath(QStringLiteral("found")));
    media(QStringLiteral("found/new name.mp4"), true);
    QString const path = writeProject(QStringLiteral("p.") + ext(), {shared, shared, lost, present});

    controller.load(target, Types::String(path));
    ASSERT_NE(observer.current, nullptr);
    std::set<QString> listed;
    for (auto const& entry : observer.current->invalidPath2updatedPath) {
        listed.insert(pathOf(entry.first));
        EXPECT_EQ(entry.second, nullptr);
    }
    EXPECT_EQ(listed, (std::set<QString> {shared, lost}));
    observer.finish({{shared, found}});
    pump();

    ASSERT_EQ(target->clips.size(), 4u);
    int relocated = 0;
    for (auto const& entry : target->clips) {
        Timeline::Clip const* clip = entry.first;
        ASSERT_NE(clip->file, nullptr);
        QString const file = pathOf(clip->file->path);
        EXPECT_TRUE(file == found || file == lost || file == present) << file.toStdString();
        EXPECT_TRUE(clip->file->isOpening);
        if (file == found) {
            ++relocated;
            EXPECT_EQ(pathOf(clip->name), QStringLiteral("new name.mp4"));
        } else {
            EXPECT_EQ(pathOf(clip->name), QStringLiteral("clip"));
        }
    }
    EXPECT_EQ(relocated, 2);
    EXPECT_EQ(clipsByFile().count(lost), 1u) << "a file left unlocated keeps its stored path";
}

TEST_F(StateLoad, AStabilizedClipWithoutItsStabilizedFilePlaysTheOriginal)
{
    QString const original = media(QStringLiteral("original.mp4"), true);
    QString const stabilized = media(QStringLiteral("stabilized.mp4"), false);
    QString const path = [&] {
        Timeline::Object project;
        Timeline::Clip* clip = owner.newClip(&project, QStringLiteral("steady"));
        clip->file = owner.newFile(stabilized);
        auto* stabilization = new Stabilization::Object;
        owner.texts.push_back(std::make_unique<Types::String>(original));
        stabilization->pathOriginal = owner.texts.back().get();
        stabilization->pathStabilized = clip->file->path;
        clip->stabilization = stabilization;
        Timeline::ClipTiming timing;
        timing.track = TrackTypes::TrackType(16);
        timing.duration = 1000;
        project.clips[clip] = timing;
        QString const written = filePath(QStringLiteral("steady.") + ext());
        EXPECT_TRUE(State::WriteBundle(written, &project));
        delete stabilization;
        return written;
    }();

    LoadRecord const published = load(path);
    EXPECT_TRUE(published.isStabilizedMissing);
    EXPECT_TRUE(published.invalidPath2updatedPath.empty());
    ASSERT_EQ(target->clips.size(), 1u);
    EXPECT_EQ(pathOf(target->clips.begin()->first->file->path), original);
}

TEST_F(StateLoad, AnAbortedLoadLeavesTargetAndHistory)
{
    owner.addClips(target, 2);
    pump();
    QString const path = writeProject(QStringLiteral("p.") + ext(), {QString(), QString(), QString()});
    auto const before = keysOf(target->clips);
    bool const canUndo = record->canUndo;
    bool const isSaved = record->isSaved;
    controller.load(target, Types::String(path));
    observer.abort();
    pump();
    EXPECT_EQ(observer.current, nullptr);
    EXPECT_EQ(observer.removed, 1);
    EXPECT_EQ(keysOf(target->clips), before);
    EXPECT_EQ(record->canUndo, canUndo);
    EXPECT_EQ(record->isSaved, isSaved);
}

TEST_F(StateLoad, ANewerAutosaveOfALoadedProjectIsSetAsideBeforeItIsWrittenOver)
{
    QString const project = writeProject(QStringLiteral("crash.") + ext(), {QString()});
    QString const autosave = QString(State::Controller::savePath2autoSavePath(Types::String(project)));
    ASSERT_TRUE(QFile::copy(writeProject(QStringLiteral("lost work.") + ext(), {QString(), QString()}), autosave));
    QDateTime const later = QDateTime::currentDateTime().addSecs(60);
    {
        QFile file(autosave);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
    }

    load(project);
    ASSERT_EQ(target->clips.size(), 1u);
    owner.addClips(target, 4);
    tick();

    QString const kept = filePath(
        QStringLiteral("crash.autosave-%1.%2").arg(later.toString(QStringLiteral("yyyyMMdd-hhmmss")), ext()));
    Serialize::ObjectStorage storage;
    auto const old = readTimeline(kept, storage);
    ASSERT_NE(old, nullptr) << kept.toStdString();
    EXPECT_EQ(old->clips.size(), 2u);
    auto const fresh = readTimeline(autosave, storage);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->clips.size(), 5u);
}

TEST_F(StateLoad, DamagedTimelinesFailAndLeaveTheTarget)
{
    for (DamagedProjects::Case const& c : DamagedProjects::cases()) {
        SCOPED_TRACE(c.damage);
        QString const path = filePath(QStringLiteral("damaged.") + ext());
        ASSERT_TRUE(DamagedProjects::write(c, path));
        auto const before = keysOf(target->clips);
        bool const canUndo = record->canUndo;
        LoadRecord const published = load(path);
        EXPECT_EQ(published.isFailed, !c.loads);
        if (!c.loads) {
            EXPECT_EQ(keysOf(target->clips), before);
            EXPECT_EQ(record->canUndo, canUndo);
            continue;
        }
        ASSERT_EQ(target->clips.size(), 2u);
        ASSERT_EQ(target->links.size(), 1u);
        EXPECT_EQ(target->clips.count(target->links.begin()->first), 1u);
        EXPECT_EQ(target->clips.count(target->links.begin()->second.master), 1u);
    }
}
