#include "UtilTestSupport.h"

#include <Customization.h>

#include <libApplication/LinksManager.h>
#include <libApplication/LookAndFeelManager.h>

#include <gtest/gtest.h>

using Klipwerk::Test::UtilFixture;

namespace {

class CountingCustomization : public Vorlix::App::CustomizationManager
{
public:
    using CustomizationManager::CustomizationManager;
    std::string GetApplicationTitle() const override
    {
        ++titleReads;
        return "Title " + std::to_string(titleReads);
    }
    mutable int titleReads = 0;
};

using UtilCustomizationTest = UtilFixture;

TEST_F(UtilCustomizationTest, NamesComeFromTheEdition)
{
    setCustomization({{"OrganizationName", "Vorlix"}, {"ProductNonLocalizedName", "Klipwerk"},
        {"ProductName", "Klipwerk Ü"}, {"SupportEmailAddress", "mailto:help@vorlix.example"}});
    EXPECT_EQ(Customization::organizationName(), "Vorlix");
    EXPECT_EQ(Customization::productName(), "Klipwerk");
    EXPECT_EQ(Customization::productNameLocalized(), QString::fromUtf8("Klipwerk Ü"));
    EXPECT_EQ(Customization::productFullName(), "Vorlix Klipwerk");
    EXPECT_EQ(Customization::productFullNameLocalized(), QString::fromUtf8("Vorlix Klipwerk Ü"));
    EXPECT_EQ(Customization::supportMailLink(), "mailto:help@vorlix.example");
    EXPECT_EQ(Customization::supportMail(), "help@vorlix.example");

    Vorlix::App::Application::SetLinksManager(std::make_shared<Vorlix::App::LinksManager>(
        std::map<std::string, std::string> {{"HOMEPAGE_URL_youtube_description", "https://example.org/yt"}}));
    EXPECT_EQ(Customization::homepageYoutubeLocalized(), "https://example.org/yt");
    Vorlix::App::Application::SetLinksManager(nullptr);
}

TEST_F(UtilCustomizationTest, ApplicationTitleIsReadOncePerLocale)
{
    auto customization = std::make_shared<CountingCustomization>(std::map<std::string, std::string> {});
    Vorlix::App::Application::SetCustomizationManager(customization);
    auto lookAndFeel = std::make_shared<Vorlix::App::LookAndFeelManager>("kw-test-a");
    Vorlix::App::Application::SetLookAndFeel(lookAndFeel);

    EXPECT_EQ(Customization::applicationName(), "Title 1");
    EXPECT_EQ(Customization::applicationName(), "Title 1");
    lookAndFeel->SetLocale("kw-test-b");
    EXPECT_EQ(Customization::applicationName(), "Title 2");
    lookAndFeel->SetLocale("kw-test-a");
    EXPECT_EQ(Customization::applicationName(), "Title 1");
    EXPECT_EQ(customization->titleReads, 2);
    Vorlix::App::Application::SetLookAndFeel(nullptr);
}

} // namespace
