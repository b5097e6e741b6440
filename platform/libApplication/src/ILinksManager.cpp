#include "libApplication/ILinksManager.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

#include <glog/logging.h>

namespace Vorlix::App {

QString ILinksManager::GetUrl(URLKeys key) const
{
    const auto name = g_UrlKeysMap.find(key);
    return name != g_UrlKeysMap.end() ? QString::fromUtf8(GetLink(name->second).c_str()) : QString();
}

QString ILinksManager::CompleteUrl(const QString& url, const QMap<QString, QString>& parameters) const
{
    if (parameters.isEmpty())
        return url;
    QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty())
        return url;
    QUrlQuery query(address);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        query.removeAllQueryItems(it.key());
        query.addQueryItem(it.key(), it.value());
    }
    address.setQuery(query);
    return address.toString(QUrl::FullyEncoded);
}

bool ILinksManager::OpenUrl(const QString& url) const
{
    const QUrl address(url, QUrl::StrictMode);
    // Only web and mail addresses are handed to the desktop.
    const QString scheme = address.scheme().toLower();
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

} // namespace Vorlix::App
