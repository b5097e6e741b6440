#pragma once

#include "Media/View.h"

#include <QList>
#include <QObject>

// Tells when every file of a list has finished opening, whether it opened or not. A file counts as done
// when it opens, fails, is closed or goes away; one report covers every place the file has in the list.
// GUI thread only.
class FileWaiter : public QObject, public Media::View<Media::File>
{
    Q_OBJECT
public:
    FileWaiter(QList<Media::File const*> const& files, QObject* parent);
    ~FileWaiter() override;

    // The files still waited for.
    QList<Media::File const*> const& waiting() const { return m_files; }
    bool isSettled() const { return m_files.isEmpty(); }

signals:
    // Once, when the last file is done; queued when that is already so at construction.
    void filesHandled();

protected:
    using Media::View<Media::File>::fileOpened;
    using Media::View<Media::File>::fileFailed;
    using Media::View<Media::File>::fileClosed;
    using Media::View<Media::File>::fileRemoved;
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;
    void fileClosed(Media::File const* file) override;
    void fileRemoved(Media::File const* file) override;

private:
    void settle(Media::File const* file);

    QList<Media::File const*> m_files;
    bool m_constructing = true;
    bool m_reported = false;
};
