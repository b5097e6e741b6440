#pragma once

#include <libApplication/ICustomizationManager.h>

#include <QString>

#include <map>
#include <memory>

namespace Vorlix::App {

// The customization of the product edition read from an INI file (section [Customization]; keys are
// the getter names without "Get", e.g. "ProductName"). Missing keys, or a missing file, give the
// built-in values of the editor. A key with a locale suffix ("ApplicationTitle_de") wins for that locale.
class CustomizationManager : public ICustomizationManager
{
public:
    // Looks the file up as given, else beside the program, else in the resources folder.
    explicit CustomizationManager(const std::string& fileName);
    // Built-in values overridden by the given key/value pairs (for tests and tools).
    explicit CustomizationManager(const std::map<std::string, std::string>& values);
    ~CustomizationManager() override;

    // The value of a key for the current locale, or fallback.
    std::string Value(const std::string& key, const std::string& fallback = std::string()) const;

    void SetCurrentLocale(const std::string& locale) override;
    void UpdateControls(QObject* object) override;

    std::string GetOrganizationId() const override;
    std::string GetOrganizationName() const override;
    std::string GetPartnerName() const override;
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
    // Reads the edition's value of a key; for a key the edition leaves unset, the installed links
    // manager's address of that link key name.
    std::shared_ptr<const ICustomizationReader> GetReader() const override;

private:
    class Impl;
    class Reader;
    // Shared with the readers handed out, which may outlive the manager.
    std::shared_ptr<Impl> m_impl;
};

} // namespace Vorlix::App
