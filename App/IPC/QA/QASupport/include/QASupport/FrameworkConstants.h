#pragma once

#include <string>

namespace Vorlix::App {

// Keys and names under which the framework stores and looks up its settings and look and feel.
namespace SettingsManagerConstants {
extern const std::string KEY_AUTOUPDATE;
extern const bool DEFAULT_AUTOUPDATE;
extern const std::string KEY_STATISTICS;
extern const bool DEFAULT_STATISTICS;
extern const std::string KEY_PREFERRED_BROWSER;
} // namespace SettingsManagerConstants

namespace LookAndFeelConstants {
extern const std::string LOCALES;
extern const std::string THEMES;
extern const std::string ROOT;
extern const std::string locale;
extern const std::string localeUnknown;
extern const std::string localeDefault;
extern const std::string theme;
extern const std::string themeDefault;
extern const std::string themeLight;
extern const std::string themeDark;
extern const std::string English;
extern const std::string Russian;
extern const std::string Japanese;
extern const std::string Polish;
extern const std::string Italian;
extern const std::string German;
extern const std::string Turkish;
extern const std::string French;
extern const std::string Spanish;
extern const std::string Dutch;
extern const std::string Brazilian;
extern const std::string SimpChinese;
extern const std::string Korean;
extern const std::string TradChinese;
} // namespace LookAndFeelConstants

} // namespace Vorlix::App
