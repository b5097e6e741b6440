#include "libApplication/LinksManager.h"

#include "libApplication/URLKeys.h"

namespace Vorlix::App {

LinksManager::LinksManager()
    : m_links {
        {"HOMEPAGE_URL", "https://klipwerk.vorlix.example/"},
        {"HOMEPAGE_URL_youtube_description", "https://klipwerk.vorlix.example/?from=youtube"},
        {"SUPPORT_URL", "https://klipwerk.vorlix.example/support/"},
    }
{
    // Every link key leads somewhere on the product site, tagged with its key name.
    for (const auto& entry : g_UrlKeysMap)
        m_links.emplace(entry.second, "https://klipwerk.vorlix.example/go/" + entry.second);
    // No server publishes a promo feed for this build: with no link the editor asks no one at start-up.
    m_links[g_UrlKeysMap.at(COLLECTION_PROMO_FEED)] = std::string();
}

LinksManager::LinksManager(const std::map<std::string, std::string>& overrides)
    : LinksManager()
{
    for (const auto& [key, url] : overrides)
        m_links[key] = url;
}

void LinksManager::SetLink(const std::string& keyName, const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_links[keyName] = url;
}

std::string LinksManager::GetLink(const std::string& keyName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_links.find(keyName);
    return it != m_links.end() ? it->second : std::string();
}

bool LinksManager::OpenLink(const std::string& url) const
{
    return OpenUrl(QString::fromUtf8(url.c_str()));
}

} // namespace Vorlix::App
