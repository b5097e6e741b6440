#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace Vorlix::Util {
class DownloadManagerCURL;
}

namespace Import {

// Fetches, one at a time and in the background, the media file of every item of the "Imports"
// collection whose location does not exist, moves it to that location and shows the state of each
// item in its status flags: downloading, fetched or failed. Files are only ever placed inside the
// downloadable-resources folder; an item that would put one elsewhere fails at once.
//
// Created without a parent at start-up; it observes the collection from the event loop on and deletes
// itself through finalize() when the application is about to quit.
class ResourceMonitor : public QObject
{
    Q_OBJECT

public:
    // Takes `manager` over (tests hand in a fake); without one it makes its own.
    explicit ResourceMonitor(Vorlix::Util::DownloadManagerCURL* manager = nullptr);
    ~ResourceMonitor() override;

    // Queues the fetch of `address` into `location` and starts it when nothing runs.
    void download(QString const& location, QString const& address);
    // Starts the first queued fetch unless one runs.
    void startDownloading();
    // Withdraws every fetch of `address`, the running one included.
    void cancel(QString const& address);

public slots:
    // Deletes the monitor; a running transfer is aborted and statuses not yet written are dropped.
    void finalize();
    // The end of the running transfer, as the manager reports it.
    void downloadCompleted(int code, QUrl url, QString path);

private:
    class Impl;
    friend class Impl;

    Impl* m_impl;
    Vorlix::Util::DownloadManagerCURL* m_manager;
};

} // namespace Import
