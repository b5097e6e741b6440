#pragma once

#include <memory>
#include <string>

class QObject;

namespace Vorlix::App {

class ICustomizationReader;

// The names, identifiers and addresses of the product edition. Texts are UTF-8.
class ICustomizationManager
{
public:
    virtual ~ICustomizationManager() = default;

    virtual void SetCurrentLocale(const std::string& locale) = 0;
    // Lets the edition adjust the controls below object (texts, icons, hidden items).
    virtual void UpdateControls(QObject* object) = 0;

    virtual std::string GetOrganizationId() const = 0;
    virtual std::string GetOrganizationName() const = 0;
    virtual std::string GetPartnerName() const = 0;
    virtual std::string GetProductId() const = 0;
    virtual std::string GetProductName() const = 0;
    virtual std::string GetProductNameVersioned() const = 0;
    virtual std::string GetProductNonLocalizedName() const = 0;
    virtual std::string GetProductNameWithOrganization() const = 0;
    virtual std::string GetProductNameAbout() const = 0;
    virtual std::string GetApplicationId() const = 0;
    virtual std::string GetApplicationName() const = 0;
    virtual std::string GetApplicationTitle() const = 0;
    virtual std::string GetApplicationBaseTitle() const = 0;
    virtual std::string GetApplicationCustomTitle() const = 0;
    virtual std::string GetApplicationIconFilename() const = 0;
    virtual std::string GetApplicationAutoLaunchId() const = 0;
    virtual std::string GetApplicationInteractionId() const = 0;
    virtual std::string GetModuleName() const = 0;
    virtual std::string GetProductSettingsId() const = 0;
    virtual std::string GetApplicationSettingsId() const = 0;
    virtual bool BuildIsSE() const = 0;
    virtual bool IsStandalone() const = 0;
    virtual std::string GetSupportEmailAddress() const = 0;
    virtual std::string GetTrackerInitializerString() const = 0;
    virtual std::string GetCustomAboutCaption() const = 0;
    virtual std::string GetUrlOnFirstStart() const = 0;
    virtual std::string GetProjectFileExtension() const = 0;
    virtual std::string GetSingleInstanceId() const = 0;
    virtual std::string GetProjectDefaultRootFolderName() const = 0;

    // Reads values by key name, link key names among them; by default a reader that knows nothing.
    virtual std::shared_ptr<const ICustomizationReader> GetReader() const;
};

} // namespace Vorlix::App
