#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vorlix::App {

class ILookAndFeelObserver;

// The interface locale and theme of the application.
class ILookAndFeelManager
{
public:
    // Setting names of the locale and the theme, and the value of a locale that is not known.
    static const char* const locale;
    static const char* const theme;
    static const char* const localeUnknown;
    // The English locale, the one to fall back on.
    static const char* const English;

    ILookAndFeelManager();
    virtual ~ILookAndFeelManager();

    virtual std::string GetLocale() const = 0;
    virtual void SetLocale(const std::string& locale) = 0;
    virtual std::string GetTheme() const = 0;
    virtual void SetTheme(const std::string& theme) = 0;
    // The locales the application offers; by default only the current one.
    virtual std::vector<std::string> GetAvailableLocales() const;

    // Observers hear of every later locale and theme change, on the thread that makes it. Registering
    // twice keeps one entry; an observer may unregister itself (or another) while being told.
    virtual void RegisterObserver(ILookAndFeelObserver* observer);
    virtual void UnregisterObserver(ILookAndFeelObserver* observer);

protected:
    // Implementations call these after a change has taken effect.
    void NotifyLocaleChanged(const std::string& locale);
    void NotifyThemeChanged(const std::string& theme);

private:
    class Observers;
    std::unique_ptr<Observers> m_observers;
};

} // namespace Vorlix::App
