#include <localekit/LocalizationManager.h>

#include <gtest/gtest.h>

namespace {

TEST(LocaleLocalizationTest, DomainsTranslateForTheCurrentLocale)
{
    auto core = Vorlix::Core::GetLocalizationManagerForDomain("core");
    EXPECT_EQ(core, Vorlix::Core::GetLocalizationManagerForDomain("core"));
    EXPECT_EQ(core->GetDomain(), "core");
    core->AddTranslations("de", {{"stereo", "Stereo (de)"}});

    const std::string saved = Vorlix::Core::GetCurrentLocale();
    EXPECT_EQ(core->Translate("stereo"), "stereo") << "untranslated text comes back as it is";
    Vorlix::Core::SetCurrentLocale("de");
    EXPECT_EQ(core->Translate("stereo"), "Stereo (de)");
    EXPECT_EQ(Vorlix::Core::GetLocalizationManager()->Translate("stereo"), "stereo") << "domains are separate";
    Vorlix::Core::SetCurrentLocale(saved);
}

} // namespace
