#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace Vorlix::Util {

// Fetches files over http and https on a worker thread of its own, one transfer after another.
//
// Every started transfer ends with exactly one downloadComplete, cancelled and refused ones included,
// delivered through the event loop of the manager's thread (never from inside download() or cancel())
// and carrying the URL exactly as it was requested. Code 0 means that the whole body lies in the file at
// `path`, which from then on is the receiver's to move or remove; any other code is a libcurl result code
// and comes with an empty path, the partial file already removed.
//
// Only http and https are fetched, redirects too (at most five); certificates are verified; a connection
// that does not open or a transfer that stalls times out; an error status of the server fails the
// transfer; bodies larger than the size limit are refused.
//
// Destroying the manager aborts what runs or waits and joins the worker: no report arrives after that,
// and files of reports that were never delivered are removed.
class DownloadManagerCURL : public QObject
{
    Q_OBJECT

public:
    // Bounds of one transfer; changes apply to transfers started afterwards.
    struct Limits
    {
        int connectSeconds = 30;
        // A transfer that moves no byte for this long fails.
        int stallSeconds = 60;
        qint64 maximumSize = qint64(2) << 30;
    };

    explicit DownloadManagerCURL(QObject* parent = nullptr);
    ~DownloadManagerCURL() override;

    // Queues a transfer of `url`. `destination` names the folder that gets the file; empty for the
    // system's temporary folder.
    virtual void download(QUrl const& url, QString const& destination);
    // Aborts every transfer started before the call, the running one and those waiting.
    virtual void cancel();
    // True from download() until the report of the last started transfer is emitted.
    virtual bool isBusy() const;

    void setLimits(Limits const& limits);
    Limits limits() const;

signals:
    void downloadComplete(int code, QUrl url, QString path);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Util
