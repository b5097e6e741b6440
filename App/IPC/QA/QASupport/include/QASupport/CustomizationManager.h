#pragma once

#include <appactions/IProductVersionProvider.h>
#include <corebase/IoPath.h>
#include <libApplication/ICustomizationManager.h>

#include <memory>

namespace Vorlix::QA {

// Wraps the product's customization manager for tests: every answer comes from the wrapped manager except the
// product version, which the test configuration file may override with the key "GetProductVersion".
class CustomizationManager : public virtual App::ICustomizationManager, public App::IProductVersionProvider
{
public:
    CustomizationManager(const ioPath& configPath, const std::shared_ptr<App::ICustomizationManager>& wrapped);
    ~CustomizationManager() override;

    void SetCurrentLocale(const std::string& locale) override;
    void UpdateControls(QObject* object) override;
    std::string GetOrganizationId() const override;
    std::string GetOrganizationName() const override;
    std::string GetPartnerName() const override;
    Core::Version GetProductVersion() const override;
    std::string GetProductId() const override;
    std::string GetProductName() const override;
    std::string GetProductNameVersioned() const override;
    std::string GetProductNonLocalizedName() const override;
    std::string GetProductNameWithOrganization() const override;
    std::string GetProductNameAbout() const override;
    std::string GetApplicationId() const override;
    std::string GetApplicationName() const override;
    std::string GetApplicationTitle() const override;
    std::string GetApplicationBaseTitle() const override;
    std::string GetApplicationCustomTitle() const override;
    std::string GetApplicationIconFilename() const override;
    std::string GetApplicationAutoLaunchId() const override;
    std::string GetApplicationInteractionId() const override;
    std::string GetModuleName() const override;
    std::string GetProductSettingsId() const override;
    std::string GetApplicationSettingsId() const override;
    bool BuildIsSE() const override;
    bool IsStandalone() const override;
    std::string GetSupportEmailAddress() const override;
    std::string GetTrackerInitializerString() const override;
    std::string GetCustomAboutCaption() const override;
    std::string GetUrlOnFirstStart() const override;
    std::string GetProjectFileExtension() const override;
    std::string GetSingleInstanceId() const override;
    std::string GetProjectDefaultRootFolderName() const override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::QA
