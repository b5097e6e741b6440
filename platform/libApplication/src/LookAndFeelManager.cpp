#include "libApplication/LookAndFeelManager.h"

namespace Vorlix::App {

const char* const ILookAndFeelManager::locale = "Locale";
const char* const ILookAndFeelManager::theme = "ThemeName";
const char* const ILookAndFeelManager::localeUnknown = "unknown";

LookAndFeelManager::LookAndFeelManager(std::string locale, std::string theme)
    : m_locale(std::move(locale))
    , m_theme(std::move(theme))
{ }

std::string LookAndFeelManager::GetLocale() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_locale;
}

void LookAndFeelManager::SetLocale(const std::string& locale)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_locale = locale;
}

std::string LookAndFeelManager::GetTheme() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_theme;
}

void LookAndFeelManager::SetTheme(const std::string& theme)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_theme = theme;
}

} // namespace Vorlix::App
