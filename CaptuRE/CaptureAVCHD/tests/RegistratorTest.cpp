#include <dlfcn.h>

#include <testsupport/TempDir.h>
#include <testsupport/Wait.h>

#include <grabbase/IDeviceRegistry.h>

#include "VolumeTree.h"

using Vorlix::RefPtr;
using Vorlix::CaptuRE::DeviceMonitorFactory;
using Vorlix::CaptuRE::IDeviceMonitor;
using Vorlix::CaptuRE::IDeviceRegistry;
using Vorlix::CaptuRE::RegistratorFunction;

namespace {

class Registry final : public IDeviceRegistry
{
public:
    void RegisterDeviceMonitor(const std::string& implName, const DeviceMonitorFactory& factory) override
    {
        names.push_back(implName);
        this->factory = factory;
    }

    std::vector<std::string> names;
    DeviceMonitorFactory factory;
};

class RegistratorTest : public Klipwerk::Test::TempDir
{ };

} // namespace

TEST_F(RegistratorTest, LoadedPlugInRegistersAMonitorFactory)
{
    void* module = dlopen(CAMCAPTURE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(module) << dlerror();
    const auto registrator = reinterpret_cast<RegistratorFunction>(dlsym(module, "Registrator"));
    const auto setRoot = reinterpret_cast<void (*)(const char*)>(dlsym(module, "RegistratorVolumeRoot"));
    ASSERT_TRUE(registrator);
    ASSERT_TRUE(setRoot);
    EXPECT_FALSE(dlsym(module, "_ZN6Vorlix8CaptuRE5AVCHD13DeviceMonitor6CreateERKN5boost13intrusive_ptrINS0_15IDeviceListenerEEE"))
        << "only the entry points are exported";

    const Klipwerk::Test::VolumeTree tree(path().toStdString());
    tree.mount({{"/media/ann/CAM", "8:17", true, true, "usb", "CAM"}});
    Registry registry;
    registrator(&registry);
    ASSERT_EQ(registry.names, std::vector<std::string> {"avchd"});
    ASSERT_TRUE(registry.factory);

    setRoot(tree.root().c_str());
    {
        const RefPtr<IDeviceMonitor> monitor = registry.factory(nullptr);
        ASSERT_TRUE(monitor);
        EXPECT_EQ(monitor->GetRefCount(), 1);
        EXPECT_EQ(monitor->GetImplName(), "avchd");
        KW_TRY_COMPARE(monitor->availableDevices(1).size(), 1u);
        if (!monitor->availableDevices(1).empty()) {
            EXPECT_EQ(monitor->availableDevices(1).front()->GetID(), "/media/ann/CAM");
        }
        EXPECT_TRUE(monitor->availableDevices(4).empty());
    }
    setRoot(nullptr);
    // The factory's code lives in the module.
    registry.factory = nullptr;
    dlclose(module);
}
