#pragma once

#include <libApplication/ILookAndFeelManager.h>

#include <mutex>

namespace Vorlix::App {

// Holds the current locale and theme in memory; the shell restores them from its settings.
class LookAndFeelManager : public ILookAndFeelManager
{
public:
    explicit LookAndFeelManager(std::string locale = "en", std::string theme = "Default");

    std::string GetLocale() const override;
    void SetLocale(const std::string& locale) override;
    std::string GetTheme() const override;
    void SetTheme(const std::string& theme) override;

private:
    mutable std::mutex m_mutex;
    std::string m_locale;
    std::string m_theme;
};

} // namespace Vorlix::App
