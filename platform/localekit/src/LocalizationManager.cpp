#include "localekit/LocalizationManager.h"

#include <QCoreApplication>

#include <mutex>

namespace Vorlix::Core {

namespace {

std::mutex g_mutex;
std::string g_locale = "en";

class DomainManager : public ILocalizationManager
{
public:
    explicit DomainManager(std::string domain)
        : m_domain(std::move(domain))
    { }

    std::string GetDomain() const override { return m_domain; }

    std::string Translate(const std::string& text) const override
    {
        std::string translated;
        if (LocalizationManager::Instance()->Translate(m_domain, text, translated))
            return translated;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            auto table = m_texts.find(g_locale);
            if (table != m_texts.end()) {
                auto it = table->second.find(text);
                if (it != table->second.end())
                    return it->second;
            }
        }
        return QCoreApplication::translate(m_domain.c_str(), text.c_str()).toUtf8().toStdString();
    }

    void AddTranslations(const std::string& locale, const std::map<std::string, std::string>& texts) override
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const auto& [source, translation] : texts)
            m_texts[locale][source] = translation;
    }

private:
    std::string m_domain;
    std::map<std::string, std::map<std::string, std::string>> m_texts;
};

std::map<std::string, std::shared_ptr<ILocalizationManager>>& managers()
{
    static std::map<std::string, std::shared_ptr<ILocalizationManager>> all;
    return all;
}

std::mutex g_functionsMutex;
std::map<std::string, LocalizationManager::TranslateFunction>& functions()
{
    static std::map<std::string, LocalizationManager::TranslateFunction> all;
    return all;
}

} // namespace

LocalizationManager* LocalizationManager::Instance()
{
    static LocalizationManager instance;
    return &instance;
}

void LocalizationManager::RegisterTranslateFunction(const std::string& domain, TranslateFunction function)
{
    std::lock_guard<std::mutex> lock(g_functionsMutex);
    functions()[domain] = std::move(function);
}

void LocalizationManager::UnregisterTranslateFunction(const std::string& domain)
{
    std::lock_guard<std::mutex> lock(g_functionsMutex);
    functions().erase(domain);
}

bool LocalizationManager::Translate(const std::string& domain, const std::string& source, std::string& translated) const
{
    TranslateFunction function;
    {
        std::lock_guard<std::mutex> lock(g_functionsMutex);
        auto it = functions().find(domain);
        if (it == functions().end() || !it->second)
            return false;
        function = it->second;
    }
    translated = function(source, domain);
    return true;
}

std::shared_ptr<ILocalizationManager> GetLocalizationManager()
{
    return GetLocalizationManagerForDomain("default");
}

std::shared_ptr<ILocalizationManager> GetLocalizationManagerForDomain(const std::string& domain)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& slot = managers()[domain];
    if (!slot)
        slot = std::make_shared<DomainManager>(domain);
    return slot;
}

void SetCurrentLocale(const std::string& locale)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_locale = locale;
}

std::string GetCurrentLocale()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_locale;
}

} // namespace Vorlix::Core
