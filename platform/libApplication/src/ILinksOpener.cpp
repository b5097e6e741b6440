#include "libApplication/ILinksOpener.h"

#include <QDesktopServices>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <glog/logging.h>

#include <mutex>

namespace Vorlix::App {

const char* const ILinksOpener::OwnScheme = "twm";

namespace {

struct OwnLinkHandler {
    std::mutex mutex;
    QPointer<QObject> owner;
    std::function<void(const QUrl&)> handler;
};

OwnLinkHandler& ownLinkHandler()
{
    static OwnLinkHandler instance;
    return instance;
}

bool openOwnLink(const QUrl& address)
{
    auto& registered = ownLinkHandler();
    std::unique_lock<std::mutex> lock(registered.mutex);
    QObject* owner = registered.owner.data();
    if (!owner || !registered.handler) {
        lock.unlock();
        LOG(WARNING) << "Nobody handles the link \"" << address.toString().toStdString() << "\"";
        return false;
    }
    auto handler = registered.handler;
    lock.unlock();
    const bool sameThread = owner->thread() == QThread::currentThread();
    QMetaObject::invokeMethod(
        owner, [handler, address] { handler(address); }, sameThread ? Qt::DirectConnection : Qt::QueuedConnection);
    return true;
}

} // namespace

bool ILinksOpener::OpenUrl(const QString& url) const
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // Our own links never leave the program: the desktop would hand them to whatever claims the scheme.
    if (address.isValid() && scheme == QLatin1String(OwnScheme))
        return openOwnLink(address);
    // Only web and mail addresses are handed to the desktop.
    if (!address.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))) {
        LOG(WARNING) << "Not opening the address \"" << url.toStdString() << "\": not a web or mail address";
        return false;
    }
    if (!QDesktopServices::openUrl(address)) {
        LOG(WARNING) << "The desktop could not open \"" << url.toStdString() << "\"";
        return false;
    }
    return true;
}

void ILinksOpener::SetOwnLinkHandler(QObject* owner, std::function<void(const QUrl&)> handler)
{
    auto& registered = ownLinkHandler();
    std::lock_guard<std::mutex> lock(registered.mutex);
    registered.owner = owner;
    registered.handler = owner ? std::move(handler) : std::function<void(const QUrl&)>();
}

} // namespace Vorlix::App
