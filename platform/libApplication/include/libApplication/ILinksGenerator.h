#pragma once

#include <libApplication/URLKeys.h>

#include <QMap>
#include <QString>

#include <string>

namespace Vorlix::App {

// The addresses of the product's web pages by link key.
class ILinksGenerator
{
public:
    virtual ~ILinksGenerator() = default;

    // The address for a link key name ("HOMEPAGE_URL_youtube_description"); empty when unknown.
    virtual std::string GetLink(const std::string& keyName) const = 0;

    // The address of a link key, through GetLink with the key's name; empty when unknown.
    QString GetUrl(URLKeys key) const;

    // The address with the parameters added to its query (a parameter already there is replaced);
    // an address that does not parse comes back unchanged.
    virtual QString CompleteUrl(const QString& url, const QMap<QString, QString>& parameters) const;
};

} // namespace Vorlix::App
