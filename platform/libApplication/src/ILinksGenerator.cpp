#include "libApplication/ILinksGenerator.h"

#include <QUrl>
#include <QUrlQuery>

namespace Vorlix::App {

QString ILinksGenerator::GetUrl(URLKeys key) const
{
    const auto name = g_UrlKeysMap.find(key);
    return name != g_UrlKeysMap.end() ? QString::fromUtf8(GetLink(name->second).c_str()) : QString();
}

QString ILinksGenerator::CompleteUrl(const QString& url, const QMap<QString, QString>& parameters) const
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

} // namespace Vorlix::App
