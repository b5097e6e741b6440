#pragma once

#include "Types/String.h"

#include <map>
#include <string>

// Turns the untranslated keys that model records keep (names of catalogue items, presets,
// categories) into the text to show. Overrides win over per-locale texts, which win over the Qt
// translations of the context "editorModel". Used on the GUI thread only; nothing is ever removed.
class Translator
{
public:
    static Types::String translate(std::string const& key);

    // The text of key in every locale, replacing an earlier one.
    static void registerTranslation(std::string const& key, Types::String const& text);
    // The text of key in one locale, replacing an earlier one.
    static void registerTranslation(std::string const& key, Types::String const& text, std::string const& locale);

private:
    static std::map<std::string, Types::String> s_overrides;
    static std::map<std::string, std::map<std::string, Types::String>> s_customTranslations;
};
