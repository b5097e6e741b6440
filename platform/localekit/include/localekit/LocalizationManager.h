#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Vorlix::Core {

// Translations of one domain for the current locale. Texts are UTF-8.
class ILocalizationManager
{
public:
    virtual ~ILocalizationManager() = default;

    virtual std::string GetDomain() const = 0;
    // The translation of text: a registered one for the current locale, else the one of an installed
    // Qt translator under the domain as context, else text itself.
    virtual std::string Translate(const std::string& text) const = 0;
    // Registers translations of this domain for a locale.
    virtual void AddTranslations(const std::string& locale, const std::map<std::string, std::string>& texts) = 0;
};

// The registry of translation functions that programs hand to libraries: a domain with a function
// translates through it (source text and the domain as context, UTF-8 in and out) before anything else.
class LocalizationManager
{
public:
    using TranslateFunction = std::function<std::string(const std::string& source, const std::string& context)>;

    static LocalizationManager* Instance();

    void RegisterTranslateFunction(const std::string& domain, TranslateFunction function);
    void UnregisterTranslateFunction(const std::string& domain);
    // The registered function's answer for the domain, or nothing when none is registered.
    bool Translate(const std::string& domain, const std::string& source, std::string& translated) const;

private:
    LocalizationManager() = default;
};

// The manager of the default domain ("default").
std::shared_ptr<ILocalizationManager> GetLocalizationManager();
// The manager of a domain, created on first use and kept for the whole run.
std::shared_ptr<ILocalizationManager> GetLocalizationManagerForDomain(const std::string& domain);

// The locale all domains translate to ("en" until set).
void SetCurrentLocale(const std::string& locale);
std::string GetCurrentLocale();

} // namespace Vorlix::Core
