#pragma once

#include <appactions/IProductVersionProvider.h>
#include <corebase/IoPath.h>
#include <libApplication/ForwardingCustomizationManager.h>

#include <memory>

namespace Vorlix::App {
class ConfigFile;
}

namespace Vorlix::QA {

// Wraps the product's customization manager for tests: every answer comes from the wrapped manager except the
// product version, which the test configuration file may override with the key "GetProductVersion".
class CustomizationManager : public App::ForwardingCustomizationManager, public App::IProductVersionProvider
{
public:
    CustomizationManager(const ioPath& configPath, const std::shared_ptr<App::ICustomizationManager>& wrapped);
    ~CustomizationManager() override;

    Core::Version GetProductVersion() const override;

private:
    std::unique_ptr<App::ConfigFile> m_config;
};

} // namespace Vorlix::QA
