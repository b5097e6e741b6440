#include "Util/FS/DirectoryWatcher.h"

#include <QDateTime>
#include <QDir>
#include <QFileSystemWatcher>

#include <glog/logging.h>

namespace Vorlix::Tarnwell {

namespace {

// QFileInfo reads the file lazily; an entry must keep the state the file had when it was listed.
QFileInfo Snapshot(const QString& path)
{
    QFileInfo info(path);
    info.lastModified();
    return info;
}

} // namespace

QFileInfoList DirectoryListing::ListFolder(const QString& path) const
{
    return QDir(path).entryInfoList(m_nameFilters, QDir::Files, QDir::Name);
}

int DirectoryListing::GetInfoIndex(const QFileInfo& info) const
{
    const QString name = info.fileName();
    int low = 0;
    int high = m_files.size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_files[middle].fileName() < name)
            low = middle + 1;
        else
            high = middle;
    }
    return low < m_files.size() ? low : -1;
}

int DirectoryListing::GetInsertPosition(const QFileInfo& info) const
{
    const int index = GetInfoIndex(info);
    if (index == -1)
        return m_files.size();
    return m_files[index].fileName() == info.fileName() ? -1 : index;
}

void DirectoryListing::EnterInitialFiles(const QString& path)
{
    for (const QFileInfo& listed : ListFolder(path)) {
        const QFileInfo info = Snapshot(listed.absoluteFilePath());
        if (!Accepts(info))
            continue;
        m_files.append(info);
        OnEntered(info);
    }
}

void DirectoryListing::OnDirectoryChanged(const QString& path)
{
    // QDir's name order is not QString's (it ignores case), so every file goes to its own place.
    for (const QFileInfo& listed : ListFolder(path)) {
        const QFileInfo info = Snapshot(listed.absoluteFilePath());
        const int position = GetInsertPosition(info);
        if (position == -1 || !Accepts(info))
            continue;
        m_files.insert(position, info);
        OnEntered(info);
        emit FileAdded(info);
    }
}

void DirectoryListing::Reset()
{
    m_filter = nullptr;
    m_files.clear();
    m_nameFilters.clear();
}

DirectoryWatcher::~DirectoryWatcher() = default;

bool DirectoryWatcher::StartWatching(const QString& path, const QStringList& nameFilters, const FileFilter& filter)
{
    if (m_watch) {
        LOG(INFO) << "Can't start watching " << path.toStdString() << ", already watch";
        return false;
    }
    m_nameFilters = nameFilters;
    m_filter = filter;
    m_watch = new QFileSystemWatcher(QStringList {path}, this);
    connect(m_watch, &QFileSystemWatcher::fileChanged, this, &DirectoryWatcher::OnFileChanged);
    connect(m_watch, &QFileSystemWatcher::directoryChanged, this, &DirectoryWatcher::OnDirectoryChanged);
    EnterInitialFiles(path);
    emit WatchingStarted();
    return true;
}

void DirectoryWatcher::OnEntered(const QFileInfo& info)
{
    if (m_watch)
        m_watch->addPath(info.absoluteFilePath());
}

void DirectoryWatcher::OnFileChanged(const QString& path)
{
    const QFileInfo info(path);
    const int index = GetInfoIndex(info);
    // The watch only reports listed files; anything else is not ours to touch.
    if (index == -1 || m_files[index].fileName() != info.fileName())
        return;
    if (info.exists()) {
        m_files[index] = info;
        emit FileChanged(info);
        return;
    }
    m_files.removeAt(index);
    if (m_watch)
        m_watch->removePath(path);
    emit FileRemoved(info);
}

void DirectoryWatcher::StopWatching()
{
    if (!m_watch)
        return;
    delete m_watch;
    m_watch = nullptr;
    Reset();
    emit WatchingStopped();
}

DirectoryChecker::~DirectoryChecker() = default;

bool DirectoryChecker::StartWatching(const QString& path, const QStringList& nameFilters, const FileFilter& filter)
{
    if (!m_path.isEmpty()) {
        LOG(INFO) << "Can't start watching " << path.toStdString() << ", already watch " << m_path.toStdString();
        return false;
    }
    m_nameFilters = nameFilters;
    m_filter = filter;
    EnterInitialFiles(path);
    m_path = path;
    emit WatchingStarted();
    return true;
}

void DirectoryChecker::OnFileChanged(const QString& path)
{
    const QFileInfo info(path);
    const int index = GetInfoIndex(info);
    if (index == -1 || m_files[index].fileName() != info.fileName())
        return;
    if (info.exists()) {
        if (info.lastModified() == m_files[index].lastModified())
            return;
        m_files[index] = info;
        emit FileChanged(info);
        return;
    }
    m_files.removeAt(index);
    emit FileRemoved(info);
}

void DirectoryChecker::CheckFolder()
{
    if (m_path.isEmpty())
        return;
    const QList<QFileInfo> before = m_files;
    OnDirectoryChanged(m_path);
    for (const QFileInfo& info : before)
        OnFileChanged(info.absoluteFilePath());
}

void DirectoryChecker::StopWatching()
{
    if (m_path.isEmpty())
        return;
    m_path.clear();
    Reset();
    emit WatchingStopped();
}

} // namespace Vorlix::Tarnwell
