#include "appactions/SingleInstance.h"

#include "InstanceChannel.h"

#include <libApplication/Application.h>

#include <corebase/PrivateFolder.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include <glog/logging.h>

#include <limits>

#include <unistd.h>

namespace Vorlix::App {

namespace {

// A connection that does not send its message in this time is dropped.
constexpr int kReadTimeoutMs = 5000;

QString fileStem(const QString& id)
{
    return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

class SingleInstance::Impl
{
public:
    explicit Impl(const QString& id)
        : id(id)
        , lock(lockPath(id))
    {
        lock.setStaleLockTime(0);
    }

    QString id;
    QLockFile lock;
    std::unique_ptr<QLocalServer> server;
    HandOverHandler handler;
};

QString SingleInstance::runtimeFolder()
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !base.isEmpty() ? base + QStringLiteral("/klipwerk")
                                           : QDir::tempPath() + QStringLiteral("/klipwerk-") + QString::number(getuid());
    switch (Core::MakePrivateFolder(QFile::encodeName(folder).toStdString())) {
    case Core::PrivateFolder::Ready:
        return folder;
    case Core::PrivateFolder::CannotCreate:
        LOG(ERROR) << "Cannot create the runtime folder " << folder.toStdString();
        return QString();
    case Core::PrivateFolder::NotOwn:
    case Core::PrivateFolder::CannotRestrict:
        break;
    }
    LOG(ERROR) << "The runtime folder " << folder.toStdString() << " is not private to this user";
    return QString();
}

QString SingleInstance::lockPath(const QString& id)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileStem(id) + QStringLiteral(".lock");
}

QString SingleInstance::socketPath(const QString& id)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileStem(id) + QStringLiteral(".sock");
}

SingleInstance::SingleInstance(QString id, QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>(id))
{
    if (lockPath(id).isEmpty()) {
        // Without a private folder nothing can be shared safely: run alone.
        return;
    }
    if (m_impl->lock.tryLock(0))
        startListening();
    else
        m_otherRunning = true;
}

SingleInstance::~SingleInstance()
{
    if (m_impl->server)
        m_impl->server->close();
    m_impl->server.reset();
    if (m_impl->lock.isLocked())
        m_impl->lock.unlock();
}

bool SingleInstance::isLocked() const
{
    return m_impl->lock.isLocked();
}

bool SingleInstance::waitForOtherInstance(qint64 timeoutMs)
{
    if (m_impl->lock.isLocked())
        return true;
    if (lockPath(m_impl->id).isEmpty())
        return true;
    if (!m_impl->lock.tryLock(int(qBound<qint64>(0, timeoutMs, std::numeric_limits<int>::max()))))
        return false;
    startListening();
    return true;
}

void SingleInstance::setHandOverHandler(HandOverHandler handler)
{
    m_impl->handler = std::move(handler);
}

void SingleInstance::startListening()
{
    const QString path = socketPath(m_impl->id);
    if (path.isEmpty())
        return;
    // The lock is ours: a socket file left there belongs to a holder that died.
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        LOG(ERROR) << "Cannot listen for other launches: " << server->errorString().toStdString();
        return;
    }
    QLocalServer* raw = server.get();
    connect(raw, &QLocalServer::newConnection, this, [this, raw] {
        while (QLocalSocket* socket = raw->nextPendingConnection()) {
            if (!InstanceChannel::peerIsSameUser(*socket)) {
                LOG(WARNING) << "A launch of another user was refused";
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto buffer = std::make_shared<QByteArray>();
            auto* timer = new QTimer(socket);
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
            timer->start(kReadTimeoutMs);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, timer] {
                buffer->append(socket->readAll());
                QByteArray body;
                bool tooLong = false;
                if (!InstanceChannel::unframe(*buffer, body, tooLong)) {
                    if (tooLong || buffer->size() > InstanceChannel::maxMessageBytes + 4)
                        socket->abort();
                    return;
                }
                timer->stop();
                QString folder;
                QStringList arguments;
                bool handled = false;
                auto* application = Application::instance();
                const bool quitting = application && application->IsQuitting();
                if (InstanceChannel::decodeHandOver(body, folder, arguments) && !quitting && m_impl->handler)
                    handled = m_impl->handler(folder, arguments);
                socket->write(InstanceChannel::frame(
                    handled ? InstanceChannel::handledAnswer : InstanceChannel::notHandledAnswer));
                socket->flush();
                socket->disconnectFromServer();
            });
        }
    });
    m_impl->server = std::move(server);
}

OtherInstancesHandler::OtherInstancesHandler(const QString& id, QObject* parent)
    : QObject(parent)
    , m_id(id)
{ }

OtherInstancesHandler::~OtherInstancesHandler() = default;

void OtherInstancesHandler::processInstances()
{
    processInstances(QDir::currentPath(), QCoreApplication::arguments());
}

void OtherInstancesHandler::processInstances(const QString& workingFolder, const QStringList& arguments)
{
    m_stop = false;
    const QString path = SingleInstance::socketPath(m_id);
    if (path.isEmpty())
        return;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return;
    if (!InstanceChannel::peerIsSameUser(socket)) {
        LOG(WARNING) << "The running instance belongs to another user";
        return;
    }
    const QByteArray body = InstanceChannel::encodeHandOver(workingFolder, arguments);
    if (body.size() > InstanceChannel::maxMessageBytes) {
        LOG(WARNING) << "The command line is too long to hand over";
        return;
    }
    socket.write(InstanceChannel::frame(body));
    socket.flush();

    // A loop of its own, so that a holder in this same process can answer too.
    QEventLoop loop;
    QByteArray buffer;
    QByteArray answer;
    bool done = false;
    auto finish = [&] {
        done = true;
        loop.quit();
    };
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        buffer.append(socket.readAll());
        bool tooLong = false;
        if (InstanceChannel::unframe(buffer, answer, tooLong) || tooLong)
            finish();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, [&] {
        buffer.append(socket.readAll());
        bool tooLong = false;
        InstanceChannel::unframe(buffer, answer, tooLong);
        finish();
    });
    QTimer::singleShot(answerTimeoutMs, &loop, finish);
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_stop = answer == InstanceChannel::handledAnswer;
}

} // namespace Vorlix::App
