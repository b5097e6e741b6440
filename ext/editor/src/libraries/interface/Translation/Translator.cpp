#include "Translation/Translator.h"

#include <libApplication/Application.h>
#include <libApplication/ILookAndFeelManager.h>

#include <QCoreApplication>

std::map<std::string, Types::String> Translator::s_overrides;
std::map<std::string, std::map<std::string, Types::String>> Translator::s_customTranslations;

namespace {

// Without a look-and-feel manager (tools, tests) no locale is current and per-locale texts are skipped.
bool currentLocale(std::string& locale)
{
    auto const lookAndFeel = Vorlix::App::Application::GetLookAndFeel();
    if (!lookAndFeel)
        return false;
    locale = lookAndFeel->GetLocale();
    return true;
}

} // namespace

Types::String Translator::translate(std::string const& key)
{
    auto const override = s_overrides.find(key);
    if (override != s_overrides.end())
        return override->second;

    auto const custom = s_customTranslations.find(key);
    std::string locale;
    if (custom != s_customTranslations.end() && currentLocale(locale)) {
        auto const text = custom->second.find(locale);
        if (text != custom->second.end())
            return text->second;
    }

    return Types::String(QCoreApplication::translate("editorModel", key.c_str(), nullptr, -1));
}

void Translator::registerTranslation(std::string const& key, Types::String const& text)
{
    s_overrides[key] = text;
}

void Translator::registerTranslation(std::string const& key, Types::String const& text, std::string const& locale)
{
    s_customTranslations[key][locale] = text;
}
