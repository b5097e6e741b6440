#pragma once

#include <string>

namespace Vorlix::App {

// Addresses of the product's web pages by link key, and opening them.
class ILinksManager
{
public:
    virtual ~ILinksManager() = default;

    // The address for a link key name ("HOMEPAGE_URL_youtube_description"); empty when unknown.
    virtual std::string GetLink(const std::string& keyName) const = 0;
    // Opens an address in the user's browser or mail program.
    virtual bool OpenLink(const std::string& url) const = 0;
};

} // namespace Vorlix::App
