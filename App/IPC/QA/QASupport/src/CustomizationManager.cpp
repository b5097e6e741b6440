#include "QASupport/CustomizationManager.h"

#include <AppManager/AppManager.h>
#include <appconfig/ConfigFile.h>

#include <glog/logging.h>

#include <exception>

namespace Vorlix::QA {

CustomizationManager::CustomizationManager(
    const ioPath& configPath, const std::shared_ptr<App::ICustomizationManager>& wrapped)
    : App::ForwardingCustomizationManager(wrapped)
{
    try {
        m_config = std::make_unique<App::ConfigFile>(configPath);
    } catch (const std::exception&) {
        LOG(ERROR) << "Cannot open testing customization config file: " << configPath.string();
    }
}

CustomizationManager::~CustomizationManager() = default;

Core::Version CustomizationManager::GetProductVersion() const
{
    static const std::string key = "GetProductVersion";
    if (m_config && m_config->HasKey(key))
        return Core::Util::VersionFromString(m_config->GetValue(key), ".");
    return App::AppManager::GetProductVersion(Wrapped());
}

} // namespace Vorlix::QA
