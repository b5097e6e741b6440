#include "QASupport/FrameworkConstants.h"

namespace Vorlix::App {

namespace SettingsManagerConstants {
const std::string KEY_AUTOUPDATE = "autoUpdate";
const bool DEFAULT_AUTOUPDATE = true;
const std::string KEY_STATISTICS = "sendStatistics";
const bool DEFAULT_STATISTICS = true;
const std::string KEY_PREFERRED_BROWSER = "PreferredBrowser";
} // namespace SettingsManagerConstants

namespace LookAndFeelConstants {
const std::string LOCALES = "locales";
const std::string THEMES = "themes";
const std::string ROOT = "resources";
const std::string locale = "locale";
const std::string localeUnknown = "unknown";
const std::string localeDefault = "unknown";
const std::string theme = "theme";
const std::string themeDefault = "Dark";
const std::string themeLight = "Light";
const std::string themeDark = "Dark";
const std::string English = "en_US";
const std::string Russian = "ru_RU";
const std::string Japanese = "ja_JP";
const std::string Polish = "pl_PL";
const std::string Italian = "it_IT";
const std::string German = "de_DE";
const std::string Turkish = "tr_TR";
const std::string French = "fr_FR";
const std::string Spanish = "es_ES";
const std::string Dutch = "nl_NL";
const std::string Brazilian = "pt_BR";
const std::string SimpChinese = "zh_CN";
const std::string Korean = "ko_KR";
const std::string TradChinese = "zh_TW";
} // namespace LookAndFeelConstants

} // namespace Vorlix::App
