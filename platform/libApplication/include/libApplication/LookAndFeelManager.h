#pragma once

#include <corebase/IoPath.h>
#include <libApplication/ILookAndFeelManager.h>

#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QTranslator;

namespace Vorlix::App {

// The locale and theme of the interface. Built over a resources folder, it also installs the
// translations of its domains ("<folder>/translations/<domain>_<locale>.qm") and reads the theme's
// style sheet (the resource ":/themes/<theme>/style.qss", else "<folder>/themes/<theme>/style.qss").
// Observers are told after the new translations or style sheet are in place.
class LookAndFeelManager : public ILookAndFeelManager
{
public:
    // Holds a locale and a theme in memory only.
    explicit LookAndFeelManager(std::string locale = "en", std::string theme = "Default");
    LookAndFeelManager(const ioPath& resources, std::string themeKey, std::vector<std::string> domains,
        std::vector<std::string> extraDomains);
    ~LookAndFeelManager() override;

    // Takes the locale (the system's language when it is localeUnknown or empty) and the theme,
    // installs the translations and loads the style sheet.
    void Initialize(const std::string& locale, const std::string& theme);

    std::string GetLocale() const override;
    void SetLocale(const std::string& locale) override;
    std::string GetTheme() const override;
    void SetTheme(const std::string& theme) override;

    // The application style sheet of the current theme; empty before Initialize.
    QString GetStyleSheet() const;
    const std::string& GetThemeKey() const { return m_themeKey; }
    // The locales that have translations of the first domain, the current one always included.
    std::vector<std::string> GetAvailableLocales() const override;

private:
    void installTranslations();
    void loadStyleSheet();

    mutable std::mutex m_mutex;
    std::string m_locale;
    std::string m_theme;
    QString m_resources;
    std::string m_themeKey;
    std::vector<std::string> m_domains;
    QString m_styleSheet;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace Vorlix::App
