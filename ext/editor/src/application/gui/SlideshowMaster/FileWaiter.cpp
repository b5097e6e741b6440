#include "gui/SlideshowMaster/FileWaiter.h"

#include "Media/File.h"

#include <QMetaObject>

FileWaiter::FileWaiter(QList<Media::File const*> const& files, QObject* parent)
    : PubSub::Agent("FileWaiter")
    , QObject(parent)
    , m_files(files)
{
    m_files.removeAll(nullptr);
    for (Media::File const* file : QList<Media::File const*>(m_files)) {
        // Observing an opened or failed file reports it at once.
        fileObserve(file);
        if (!file->isOpening)
            settle(file);
    }
    m_constructing = false;
    if (m_files.isEmpty() && !m_reported) {
        m_reported = true;
        // Nobody can be connected yet.
        QMetaObject::invokeMethod(this, &FileWaiter::filesHandled, Qt::QueuedConnection);
    }
}

FileWaiter::~FileWaiter() = default;

void FileWaiter::fileOpened(Media::File const* file)
{
    settle(file);
}

void FileWaiter::fileFailed(Media::File const* file)
{
    settle(file);
}

void FileWaiter::fileClosed(Media::File const* file)
{
    settle(file);
}

void FileWaiter::fileRemoved(Media::File const* file)
{
    settle(file);
}

void FileWaiter::settle(Media::File const* file)
{
    // Two entries may share one file: its report is the only one either will get.
    if (m_files.removeAll(file) == 0 || !m_files.isEmpty() || m_constructing || m_reported)
        return;
    m_reported = true;
    emit filesHandled();
}
