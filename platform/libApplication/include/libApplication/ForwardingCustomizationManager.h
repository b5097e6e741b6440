#pragma once

#include <libApplication/ICustomizationManager.h>

#include <memory>

namespace Vorlix::App {

// The queries of ICustomizationManager that take nothing and answer a value, as X(type, name).
#define VORLIX_CUSTOMIZATION_QUERIES(X)                                                                                \
    X(std::string, GetOrganizationId)                                                                                  \
    X(std::string, GetOrganizationName)                                                                                \
    X(std::string, GetPartnerName)                                                                                     \
    X(std::string, GetProductId)                                                                                       \
    X(std::string, GetProductName)                                                                                     \
    X(std::string, GetProductNameVersioned)                                                                            \
    X(std::string, GetProductNonLocalizedName)                                                                         \
    X(std::string, GetProductNameWithOrganization)                                                                     \
    X(std::string, GetProductNameAbout)                                                                                \
    X(std::string, GetApplicationId)                                                                                   \
    X(std::string, GetApplicationName)                                                                                 \
    X(std::string, GetApplicationTitle)                                                                                \
    X(std::string, GetApplicationBaseTitle)                                                                            \
    X(std::string, GetApplicationCustomTitle)                                                                          \
    X(std::string, GetApplicationIconFilename)                                                                         \
    X(std::string, GetApplicationAutoLaunchId)                                                                         \
    X(std::string, GetApplicationInteractionId)                                                                        \
    X(std::string, GetModuleName)                                                                                      \
    X(std::string, GetProductSettingsId)                                                                               \
    X(std::string, GetApplicationSettingsId)                                                                           \
    X(bool, BuildIsSE)                                                                                                 \
    X(bool, IsStandalone)                                                                                              \
    X(std::string, GetSupportEmailAddress)                                                                             \
    X(std::string, GetTrackerInitializerString)                                                                        \
    X(std::string, GetCustomAboutCaption)                                                                              \
    X(std::string, GetUrlOnFirstStart)                                                                                 \
    X(std::string, GetProjectFileExtension)                                                                            \
    X(std::string, GetSingleInstanceId)                                                                                \
    X(std::string, GetProjectDefaultRootFolderName)

// A customization manager that passes every call to the one it wraps and returns its answer unchanged; a
// wrapper derives from it and overrides only what it answers itself.
class ForwardingCustomizationManager : public virtual ICustomizationManager
{
public:
    explicit ForwardingCustomizationManager(std::shared_ptr<ICustomizationManager> wrapped);
    ~ForwardingCustomizationManager() override;

    void SetCurrentLocale(const std::string& locale) override;
    void UpdateControls(QObject* object) override;
    std::shared_ptr<const ICustomizationReader> GetReader() const override;

#define VORLIX_DECLARE_QUERY(Type, Name) Type Name() const override;
    VORLIX_CUSTOMIZATION_QUERIES(VORLIX_DECLARE_QUERY)
#undef VORLIX_DECLARE_QUERY

protected:
    ICustomizationManager& Wrapped() const { return *m_wrapped; }

private:
    std::shared_ptr<ICustomizationManager> m_wrapped;
};

} // namespace Vorlix::App
