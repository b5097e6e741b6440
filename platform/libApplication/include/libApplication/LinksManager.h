#pragma once

#include <libApplication/ILinksManager.h>

#include <map>
#include <memory>
#include <mutex>

namespace Vorlix::App {

// Link addresses from a built-in table, overridable per key.
class LinksManager : public ILinksManager
{
public:
    LinksManager();
    explicit LinksManager(const std::map<std::string, std::string>& overrides);

    void SetLink(const std::string& keyName, const std::string& url);

    std::string GetLink(const std::string& keyName) const override;
    bool OpenLink(const std::string& url) const override;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_links;
};

} // namespace Vorlix::App
