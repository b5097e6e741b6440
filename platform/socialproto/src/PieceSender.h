#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>

class QTcpSocket;

namespace Vorlix::Social::Detail {

// Sends one part of a file as the body of an HTTP/1.1 PUT, straight from disk into the socket, on the
// thread's event loop, and reads the answer (bounded). The connection is kept for the next part when the
// server allows it. Qt's own network access hands request bodies to its HTTP thread 16 KiB per round trip,
// which caps a large upload far below what the link carries; this writes in large blocks instead.
class PieceSender : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 0;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Progress = std::function<void(qint64 sentOfBody)>;
    // status 0: no answer (connection, TLS, timeout or file failure; nothing of it is logged here).
    using Done = std::function<void(Answer const& answer)>;

    static constexpr qint64 kAnswerLimit = 1 << 20;
    static constexpr int kHeaderLimit = 64 * 1024;

    explicit PieceSender(QObject* parent = nullptr);
    ~PieceSender() override;

    // One request at a time; url must be http or https.
    void put(QUrl const& url, Headers const& headers, QString const& filePath, qint64 offset, qint64 length,
        Progress progress, Done done);
    // Drops the request and the connection; nothing more is reported.
    void abort();

private:
    void connectIfNeeded();
    void startRequest();
    void fill();
    void readAnswer(bool closed);
    void finish(bool ok);
    void dropConnection();
    bool retryOnNewConnection();

    QUrl m_url;
    QByteArray m_head;
    QFile m_file;
    qint64 m_left = 0;
    qint64 m_length = 0;
    qint64 m_queued = 0; // bytes of the body handed to the socket
    qint64 m_start = 0;
    Answer m_answer;
    bool m_keep = false;
    bool m_reused = false;
    Progress m_progress;
    Done m_done;
    bool m_active = false;
    bool m_sending = false;

    QPointer<QTcpSocket> m_socket;
    QString m_connectedTo;
    bool m_ready = false;
    QByteArray m_in;
    QTimer m_idle;
    QByteArray m_block;
};

} // namespace Vorlix::Social::Detail
