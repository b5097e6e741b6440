#include "Util/FS/DirectoryWatcher.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace Vorlix::Tarnwell;

namespace {

void Touch(const QString& path, const QDateTime& modified = QDateTime())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Append)) << path.toStdString();
    file.write("x");
    // The write must reach the file first, or closing it would stamp the time of now.
    ASSERT_TRUE(file.flush());
    if (modified.isValid()) {
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

QStringList Names(const QList<QFileInfo>& infos)
{
    QStringList names;
    for (const QFileInfo& info : infos)
        names << info.fileName();
    return names;
}

QStringList Names(const QSignalSpy& spy)
{
    QStringList names;
    for (const QList<QVariant>& arguments : spy)
        names << arguments.at(0).value<QFileInfo>().fileName();
    return names;
}

struct Signals
{
    explicit Signals(DirectoryListing& watcher)
        : started(&watcher, &IDirectoryWatcher::WatchingStarted)
        , stopped(&watcher, &IDirectoryWatcher::WatchingStopped)
        , added(&watcher, &IDirectoryWatcher::FileAdded)
        , removed(&watcher, &IDirectoryWatcher::FileRemoved)
        , changed(&watcher, &IDirectoryWatcher::FileChanged)
    { }
    int Total() const { return started.size() + stopped.size() + added.size() + removed.size() + changed.size(); }

    QSignalSpy started;
    QSignalSpy stopped;
    QSignalSpy added;
    QSignalSpy removed;
    QSignalSpy changed;
};

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<DirectoryListing>()> make;
    // Re-examines one file the way the class's owner or watch would.
    std::function<void(DirectoryListing&, const QString&)> fileChanged;
};

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"watcher", [] { return std::make_unique<DirectoryWatcher>(); },
            [](DirectoryListing& w, const QString& p) { static_cast<DirectoryWatcher&>(w).OnFileChanged(p); }},
        {"checker", [] { return std::make_unique<DirectoryChecker>(); },
            [](DirectoryListing& w, const QString&) { static_cast<DirectoryChecker&>(w).CheckFolder(); }},
    };
    return kinds;
}

bool OnlyMkvFiles(const QFileInfo& info)
{
    return !info.fileName().startsWith("reject");
}

} // namespace

TEST(DirectoryWatchers, ListStartAddChangeRemoveAndStop)
{
    qRegisterMetaType<QFileInfo>();
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
        for (const char* name : {"b.mkv", "a.mkv", "notes.txt", "reject-1.mkv"})
            Touch(dir.filePath(name), past);

        auto watcher = kind.make();
        Signals spies(*watcher);
        ASSERT_TRUE(watcher->StartWatching(dir.path(), {"*.mkv"}, &OnlyMkvFiles));
        EXPECT_EQ(Names(watcher->GetFileInfoList()), (QStringList {"a.mkv", "b.mkv"}));
        EXPECT_EQ(spies.started.size(), 1);
        EXPECT_EQ(spies.Total(), 1);

        QTemporaryDir other;
        EXPECT_FALSE(watcher->StartWatching(other.path(), {}, nullptr));
        EXPECT_EQ(Names(watcher->GetFileInfoList()), (QStringList {"a.mkv", "b.mkv"}));

        Touch(dir.filePath("c.mkv"), past);
        Touch(dir.filePath("reject-2.mkv"), past);
        Touch(dir.filePath("B.mkv"), past);
        watcher->OnDirectoryChanged(dir.path());
        watcher->OnDirectoryChanged(dir.path());
        EXPECT_EQ(Names(spies.added), (QStringList {"B.mkv", "c.mkv"}));
        EXPECT_EQ(Names(watcher->GetFileInfoList()), (QStringList {"B.mkv", "a.mkv", "b.mkv", "c.mkv"}));

        Touch(dir.filePath("a.mkv"), past.addSecs(60));
        kind.fileChanged(*watcher, dir.filePath("a.mkv"));
        kind.fileChanged(*watcher, QFileInfo(dir.filePath("reject-1.mkv")).absoluteFilePath());
        if (QString(kind.name) == "checker")
            static_cast<DirectoryChecker&>(*watcher).CheckFolder();
        EXPECT_EQ(Names(spies.changed), QStringList {"a.mkv"});

        ASSERT_TRUE(QFile::remove(dir.filePath("b.mkv")));
        kind.fileChanged(*watcher, QFileInfo(dir.filePath("b.mkv")).absoluteFilePath());
        EXPECT_EQ(Names(spies.removed), QStringList {"b.mkv"});
        EXPECT_EQ(Names(watcher->GetFileInfoList()), (QStringList {"B.mkv", "a.mkv", "c.mkv"}));

        watcher->StopWatching();
        watcher->StopWatching();
        EXPECT_EQ(spies.stopped.size(), 1);
        EXPECT_TRUE(watcher->GetFileInfoList().isEmpty());
        EXPECT_EQ(spies.removed.size(), 1);

        // Rejected files stay out, also when they arrive in an emptied folder.
        Touch(other.filePath("reject-3.mkv"));
        ASSERT_TRUE(watcher->StartWatching(other.path(), {"*.mkv"}, &OnlyMkvFiles));
        watcher->OnDirectoryChanged(other.path());
        EXPECT_TRUE(watcher->GetFileInfoList().isEmpty());
        EXPECT_EQ(spies.added.size(), 2);
    }
}

TEST(DirectoryWatchers, WatcherFollowsTheSystemNotifications)
{
    qRegisterMetaType<QFileInfo>();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("a.mkv"));
    Touch(dir.filePath("b.mkv"));
    DirectoryWatcher watcher;
    Signals spies(watcher);
    ASSERT_TRUE(watcher.StartWatching(dir.path(), {"*.mkv"}, nullptr));

    Touch(dir.filePath("c.mkv"));
    ASSERT_TRUE(spies.added.wait(10000));
    EXPECT_EQ(Names(spies.added), QStringList {"c.mkv"});

    ASSERT_TRUE(QFile::remove(dir.filePath("a.mkv")));
    ASSERT_TRUE(spies.removed.wait(10000));
    EXPECT_EQ(Names(spies.removed), QStringList {"a.mkv"});
    EXPECT_EQ(Names(watcher.GetFileInfoList()), (QStringList {"b.mkv", "c.mkv"}));
}
