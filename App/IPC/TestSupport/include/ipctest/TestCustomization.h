#pragma once

#include <appactions/IProductVersionProvider.h>
#include <libApplication/ICustomizationManager.h>

#include <string>

namespace Klipwerk::Test {

// A customization manager with fixed answers, for both ends of the inter-process tests.
class TestCustomization : public Vorlix::App::ICustomizationManager, public Vorlix::App::IProductVersionProvider
{
public:
    std::string organizationId = "vorlix";
    std::string productId = "klipwerk";
    std::string interactionId = "klipwerk";
    Vorlix::Core::Version version {5, 2, -1, 7};

    void SetCurrentLocale(const std::string& locale) override { currentLocale = locale; }
    void UpdateControls(QObject*) override { }
    std::string GetOrganizationId() const override { return organizationId; }
    std::string GetOrganizationName() const override { return "Vorlix"; }
    std::string GetPartnerName() const override { return ""; }
    std::string GetProductId() const override { return productId; }
    std::string GetProductName() const override { return "Klipwerk"; }
    std::string GetProductNameVersioned() const override { return "Klipwerk 5"; }
    std::string GetProductNonLocalizedName() const override { return "Klipwerk"; }
    std::string GetProductNameWithOrganization() const override { return "Vorlix Klipwerk"; }
    std::string GetProductNameAbout() const override { return "About Klipwerk"; }
    std::string GetApplicationId() const override { return "klipwerk-app"; }
    std::string GetApplicationName() const override { return "Klipwerk"; }
    std::string GetApplicationTitle() const override { return "Vorlix Klipwerk"; }
    std::string GetApplicationBaseTitle() const override { return "Klipwerk"; }
    std::string GetApplicationCustomTitle() const override { return "custom"; }
    std::string GetApplicationIconFilename() const override { return "icon.png"; }
    std::string GetApplicationAutoLaunchId() const override { return "autolaunch"; }
    std::string GetApplicationInteractionId() const override { return interactionId; }
    std::string GetModuleName() const override { return "module"; }
    std::string GetProductSettingsId() const override { return "product-settings"; }
    std::string GetApplicationSettingsId() const override { return "application-settings"; }
    bool BuildIsSE() const override { return true; }
    bool IsStandalone() const override { return false; }
    std::string GetSupportEmailAddress() const override { return "support@example.invalid"; }
    std::string GetTrackerInitializerString() const override { return "tracker"; }
    std::string GetCustomAboutCaption() const override { return "caption"; }
    std::string GetUrlOnFirstStart() const override { return "https://example.invalid/first"; }
    std::string GetProjectFileExtension() const override { return "klwp"; }
    std::string GetSingleInstanceId() const override { return "single"; }
    std::string GetProjectDefaultRootFolderName() const override { return "Projects"; }
    Vorlix::Core::Version GetProductVersion() const override { return version; }

    std::string currentLocale;
};

} // namespace Klipwerk::Test
