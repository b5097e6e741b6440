#include "QASupport/CustomizationManager.h"

#include <AppManager/AppManager.h>
#include <appconfig/ConfigFile.h>

#include <glog/logging.h>

#include <exception>

namespace Vorlix::QA {

class CustomizationManager::Impl
{
public:
    std::unique_ptr<App::ConfigFile> config;
    std::shared_ptr<App::ICustomizationManager> wrapped;
};

CustomizationManager::CustomizationManager(
    const ioPath& configPath, const std::shared_ptr<App::ICustomizationManager>& wrapped)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->wrapped = wrapped;
    try {
        m_impl->config = std::make_unique<App::ConfigFile>(configPath);
    } catch (const std::exception&) {
        LOG(ERROR) << "Cannot open testing customization config file: " << configPath.string();
    }
}

CustomizationManager::~CustomizationManager() = default;

Core::Version CustomizationManager::GetProductVersion() const
{
    static const std::string key = "GetProductVersion";
    if (m_impl->config && m_impl->config->HasKey(key))
        return Core::Util::VersionFromString(m_impl->config->GetValue(key), ".");
    return App::AppManager::GetProductVersion(*m_impl->wrapped);
}

void CustomizationManager::SetCurrentLocale(const std::string& locale)
{
    m_impl->wrapped->SetCurrentLocale(locale);
}

void CustomizationManager::UpdateControls(QObject* object)
{
    m_impl->wrapped->UpdateControls(object);
}

#define KW_FORWARD(Type, Name)                                                                                         \
    Type CustomizationManager::Name() const                                                                            \
    {                                                                                                                  \
        return m_impl->wrapped->Name();                                                                                \
    }

KW_FORWARD(std::string, GetOrganizationId)
KW_FORWARD(std::string, GetOrganizationName)
KW_FORWARD(std::string, GetPartnerName)
KW_FORWARD(std::string, GetProductId)
KW_FORWARD(std::string, GetProductName)
KW_FORWARD(std::string, GetProductNameVersioned)
KW_FORWARD(std::string, GetProductNonLocalizedName)
KW_FORWARD(std::string, GetProductNameWithOrganization)
KW_FORWARD(std::string, GetProductNameAbout)
KW_FORWARD(std::string, GetApplicationId)
KW_FORWARD(std::string, GetApplicationName)
KW_FORWARD(std::string, GetApplicationTitle)
KW_FORWARD(std::string, GetApplicationBaseTitle)
KW_FORWARD(std::string, GetApplicationCustomTitle)
KW_FORWARD(std::string, GetApplicationIconFilename)
KW_FORWARD(std::string, GetApplicationAutoLaunchId)
KW_FORWARD(std::string, GetApplicationInteractionId)
KW_FORWARD(std::string, GetModuleName)
KW_FORWARD(std::string, GetProductSettingsId)
KW_FORWARD(std::string, GetApplicationSettingsId)
KW_FORWARD(bool, BuildIsSE)
KW_FORWARD(bool, IsStandalone)
KW_FORWARD(std::string, GetSupportEmailAddress)
KW_FORWARD(std::string, GetTrackerInitializerString)
KW_FORWARD(std::string, GetCustomAboutCaption)
KW_FORWARD(std::string, GetUrlOnFirstStart)
KW_FORWARD(std::string, GetProjectFileExtension)
KW_FORWARD(std::string, GetSingleInstanceId)
KW_FORWARD(std::string, GetProjectDefaultRootFolderName)

#undef KW_FORWARD

} // namespace Vorlix::QA
