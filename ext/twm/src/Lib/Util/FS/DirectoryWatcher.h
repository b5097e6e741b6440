#pragma once

#include "Util/FS/IDirectoryWatcher.h"

class QFileSystemWatcher;

namespace Vorlix::Tarnwell {

// Follows a folder through the system's change notifications.
class DirectoryWatcher : public DirectoryListing
{
    Q_OBJECT
public:
    using DirectoryListing::DirectoryListing;
    ~DirectoryWatcher() override;

    bool StartWatching(const QString& path, const QStringList& nameFilters, const FileFilter& filter) override;
    void StopWatching() override;

    // Re-examines one listed file: a change replaces its entry, a vanished file is removed.
    void OnFileChanged(const QString& path);

protected:
    void OnEntered(const QFileInfo& info) override;

private:
    QFileSystemWatcher* m_watch = nullptr;
};

// Follows a folder by its owner calling CheckFolder.
class DirectoryChecker : public DirectoryListing
{
    Q_OBJECT
public:
    using DirectoryListing::DirectoryListing;
    ~DirectoryChecker() override;

    bool StartWatching(const QString& path, const QStringList& nameFilters, const FileFilter& filter) override;
    void StopWatching() override;

    // Re-examines one listed file: a new modification time replaces its entry, a vanished file is removed.
    void OnFileChanged(const QString& path);
    // One polling pass: new files, then the files listed before the pass.
    void CheckFolder();

private:
    QString m_path;
};

} // namespace Vorlix::Tarnwell
