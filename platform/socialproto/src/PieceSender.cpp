#include "PieceSender.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace Vorlix::Social::Detail {

namespace {

constexpr int kIdleMs = 60 * 1000;
constexpr qint64 kBlock = 1 << 20;
// How much may wait in the socket's buffer before more is read from the file.
constexpr qint64 kQueued = 4 << 20;

enum class Parse { Incomplete, Complete, Bad };

// Decodes a chunked body that starts at start; out is the body so far.
Parse decodeChunked(QByteArray const& data, int start, QByteArray& out)
{
    out.clear();
    int pos = start;
    for (;;) {
        int const eol = data.indexOf("\r\n", pos);
        if (eol < 0)
            return eol - pos > 32 ? Parse::Bad : Parse::Incomplete;
        QByteArray sizeText = data.mid(pos, eol - pos);
        int const extension = sizeText.indexOf(';');
        if (extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        qint64 const size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0 || size > PieceSender::kAnswerLimit || out.size() + size > PieceSender::kAnswerLimit)
            return Parse::Bad;
        pos = eol + 2;
        if (size == 0)
            return data.indexOf("\r\n\r\n", pos - 2) >= 0 ? Parse::Complete : Parse::Incomplete;
        if (data.size() < pos + size + 2)
            return Parse::Incomplete;
        out += data.mid(pos, int(size));
        pos += int(size) + 2;
    }
}

} // namespace

PieceSender::PieceSender(QObject* parent)
    : QObject(parent)
    , m_block(int(kBlock), Qt::Uninitialized)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { finish(false); });
}

PieceSender::~PieceSender()
{
    abort();
}

void PieceSender::put(QUrl const& url, Headers const& headers, QString const& filePath, qint64 offset, qint64 length,
    Progress progress, Done done)
{
    m_url = url;
    m_progress = std::move(progress);
    m_done = std::move(done);
    m_length = length;
    m_active = true;

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());
    m_head = "PUT " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (auto const& [name, value] : headers)
        m_head += name + ": " + value + "\r\n";
    m_head += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";

    m_file.close();
    m_file.setFileName(filePath);
    if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(offset)) {
        QMetaObject::invokeMethod(
            this, [this] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    m_start = offset;
    connectIfNeeded();
}

void PieceSender::abort()
{
    m_active = false;
    m_sending = false;
    m_done = nullptr;
    m_progress = nullptr;
    m_idle.stop();
    m_file.close();
    dropConnection();
}

void PieceSender::connectIfNeeded()
{
    bool const secure = m_url.scheme() == QLatin1String("https");
    int const port = m_url.port(secure ? 443 : 80);
    QString const key = QStringLiteral("%1://%2:%3").arg(m_url.scheme(), m_url.host()).arg(port);
    m_reused = m_socket && m_ready && m_connectedTo == key && m_socket->state() == QAbstractSocket::ConnectedState;
    if (m_reused) {
        startRequest();
        return;
    }
    dropConnection();
    QTcpSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    m_connectedTo = key;
    auto ready = [this] {
        m_ready = true;
        // A large send buffer lets each pass of the event loop hand the kernel more of the body.
        m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(kQueued));
        if (m_active && !m_sending)
            startRequest();
    };
    if (secure)
        connect(static_cast<QSslSocket*>(socket), &QSslSocket::encrypted, this, ready);
    else
        connect(socket, &QTcpSocket::connected, this, ready);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { fill(); });
    connect(socket, &QTcpSocket::readyRead, this, [this] { readAnswer(false); });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_active)
            return;
        readAnswer(true);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!m_active || error == QAbstractSocket::RemoteHostClosedError)
            return;
        if (!retryOnNewConnection())
            finish(false);
    });
    m_idle.start();
    if (secure)
        static_cast<QSslSocket*>(socket)->connectToHostEncrypted(m_url.host(), quint16(port));
    else
        socket->connectToHost(m_url.host(), quint16(port));
}

// A kept connection that the server closed while it was idle ends before any answer: the same piece once more,
// on a new connection (a piece with its range may be sent again).
bool PieceSender::retryOnNewConnection()
{
    if (!m_reused || !m_in.isEmpty())
        return false;
    dropConnection();
    m_sending = false;
    if (!m_file.seek(m_start))
        return false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_active)
                connectIfNeeded();
        },
        Qt::QueuedConnection);
    return true;
}

void PieceSender::startRequest()
{
    m_in.clear();
    m_queued = 0;
    m_left = m_length;
    m_sending = true;
    m_socket->write(m_head);
    fill();
}

void PieceSender::fill()
{
    if (!m_active || !m_sending || !m_socket)
        return;
    m_idle.start();
    while (m_left > 0 && m_socket->bytesToWrite() < kQueued) {
        qint64 const read = m_file.read(m_block.data(), qMin(kBlock, m_left));
        if (read <= 0) {
            finish(false);
            return;
        }
        m_socket->write(m_block.constData(), read);
        m_left -= read;
        m_queued += read;
    }
    if (m_progress)
        m_progress(qMax<qint64>(0, m_queued - m_socket->bytesToWrite()));
}

void PieceSender::readAnswer(bool closed)
{
    if (!m_active || !m_socket)
        return;
    m_in += m_socket->readAll();
    for (;;) {
        int const headEnd = m_in.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_in.size() > kHeaderLimit || closed) {
                if (!(closed && retryOnNewConnection()))
                    finish(false);
            }
            return;
        }
        QList<QByteArray> lines = m_in.left(headEnd).split('\n');
        QList<QByteArray> const statusLine = lines.takeFirst().trimmed().split(' ');
        if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1.")) {
            finish(false);
            return;
        }
        m_answer = Answer();
        m_answer.status = statusLine[1].toInt();
        for (QByteArray const& line : lines) {
            int const colon = line.indexOf(':');
            if (colon > 0)
                m_answer.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        if (m_answer.status == 100) {
            m_in.remove(0, headEnd + 4);
            continue;
        }
        int const bodyStart = headEnd + 4;
        Parse state = Parse::Incomplete;
        if (m_answer.headers.value("transfer-encoding").toLower().contains("chunked")) {
            state = decodeChunked(m_in, bodyStart, m_answer.body);
        } else if (m_answer.headers.contains("content-length")) {
            bool ok = false;
            qint64 const length = m_answer.headers.value("content-length").toLongLong(&ok);
            if (!ok || length < 0 || length > kAnswerLimit)
                state = Parse::Bad;
            else if (m_in.size() - bodyStart >= length) {
                m_answer.body = m_in.mid(bodyStart, int(length));
                state = Parse::Complete;
            }
        } else if (m_answer.status == 204 || m_answer.status == 304) {
            state = Parse::Complete;
        } else {
            // Delimited by the end of the connection.
            if (m_in.size() - bodyStart > kAnswerLimit)
                state = Parse::Bad;
            else if (closed) {
                m_answer.body = m_in.mid(bodyStart);
                state = Parse::Complete;
            }
        }
        if (state == Parse::Bad) {
            finish(false);
        } else if (state == Parse::Complete) {
            m_keep = !closed && m_left == 0 && statusLine[0] == "HTTP/1.1"
                && !m_answer.headers.value("connection").toLower().contains("close")
                && (m_answer.headers.contains("content-length")
                    || m_answer.headers.value("transfer-encoding").toLower().contains("chunked"));
            finish(true);
        } else if (closed) {
            finish(false);
        }
        return;
    }
}

void PieceSender::finish(bool ok)
{
    if (!m_active)
        return;
    m_active = false;
    m_sending = false;
    m_idle.stop();
    m_file.close();
    Answer answer = ok ? m_answer : Answer();
    if (!ok || !m_keep)
        dropConnection();
    m_keep = false;
    Done done = std::move(m_done);
    m_done = nullptr;
    m_progress = nullptr;
    if (done)
        done(answer);
}

void PieceSender::dropConnection()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_ready = false;
    m_in.clear();
}

} // namespace Vorlix::Social::Detail
