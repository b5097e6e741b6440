#pragma once

#include <string>

namespace Vorlix::App {

// The interface locale and theme of the application.
class ILookAndFeelManager
{
public:
    // Setting names of the locale and the theme, and the value of a locale that is not known.
    static const char* const locale;
    static const char* const theme;
    static const char* const localeUnknown;

    virtual ~ILookAndFeelManager() = default;

    virtual std::string GetLocale() const = 0;
    virtual void SetLocale(const std::string& locale) = 0;
    virtual std::string GetTheme() const = 0;
    virtual void SetTheme(const std::string& theme) = 0;
};

} // namespace Vorlix::App
