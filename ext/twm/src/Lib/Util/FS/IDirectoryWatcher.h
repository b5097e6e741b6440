#pragma once

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

namespace Vorlix::Tarnwell {

// Accepts a file for the list; an empty function accepts every file.
using FileFilter = std::function<bool(const QFileInfo&)>;

// A live list of a folder's plain files, sorted by file name (case-sensitive), with signals for files
// that are added, removed or changed. No FileAdded is sent for the files found at the start.
class IDirectoryWatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IDirectoryWatcher() override = default;

    // False, changing nothing, while already watching.
    virtual bool StartWatching(const QString& path, const QStringList& nameFilters, const FileFilter& filter) = 0;
    virtual void StopWatching() = 0;
    virtual QList<QFileInfo> GetFileInfoList() const = 0;

signals:
    void WatchingStarted();
    void WatchingStopped();
    void FileAdded(const QFileInfo& info);
    void FileRemoved(const QFileInfo& info);
    void FileChanged(const QFileInfo& info);
};

// What both watchers share: the sorted list, the filters and the rescan for new files.
class DirectoryListing : public IDirectoryWatcher
{
    Q_OBJECT
public:
    using IDirectoryWatcher::IDirectoryWatcher;

    QList<QFileInfo> GetFileInfoList() const override { return m_files; }

    // Rescans the folder for new files.
    void OnDirectoryChanged(const QString& path);

    // Index of the first entry whose name is not less than info's, or -1.
    int GetInfoIndex(const QFileInfo& info) const;
    // Where info goes: the list's size to append, -1 when a file of that name is listed.
    int GetInsertPosition(const QFileInfo& info) const;

protected:
    QFileInfoList ListFolder(const QString& path) const;
    bool Accepts(const QFileInfo& info) const { return !m_filter || m_filter(info); }
    // Enters the accepted files of a fresh listing of path; the listing is already sorted.
    void EnterInitialFiles(const QString& path);
    void Reset();
    // Called for every file entered in the list.
    virtual void OnEntered(const QFileInfo&) { }

    QList<QFileInfo> m_files;
    QStringList m_nameFilters;
    FileFilter m_filter;
};

} // namespace Vorlix::Tarnwell
