#include <grabfactory/DevicePlugins.h>

#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Vorlix;
using namespace Vorlix::CaptuRE;

namespace {

// The fake plug-in, one that exports no Registrator, one that is no library at all, and copies of
// the fake under names that are not a plug-in's.
const std::string Folder = FAKE_CAPTURE_DIR;

std::vector<std::string> namesOf(const std::vector<DevicePlugin>& plugins)
{
    std::vector<std::string> names;
    for (const auto& plugin : plugins)
        names.push_back(plugin.implName);
    return names;
}

template <class Function>
Function hook(const std::string& file, const char* name)
{
    void* handle = dlopen((Folder + "/" + file).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    auto function = reinterpret_cast<Function>(dlsym(handle, name));
    dlclose(handle);
    return function;
}

TEST(DevicePlugins, LoadsOnlyPluginsThatRegisterAndEachFileOnce)
{
    const std::vector<DevicePlugin> plugins = LoadDevicePlugins(Folder);
    // The copies named "fakecapture.so" and "libfakecapture.so.1" would each register once more.
    ASSERT_EQ(namesOf(plugins), std::vector<std::string> {"fakecapture"});
    EXPECT_EQ(dlopen((Folder + "/fakecapture.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlopen((Folder + "/libfakecapture.so.1").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    auto registrations = hook<int (*)()>("libfakecapture.so", "FakeCaptureRegistrations");
    ASSERT_NE(registrations, nullptr);
    EXPECT_EQ(registrations(), 1);
    // Asked again: the same registration, without calling the plug-in again.
    EXPECT_EQ(namesOf(LoadDevicePlugins(Folder)), std::vector<std::string> {"fakecapture"});
    EXPECT_EQ(namesOf(LoadDevicePlugins(Folder + "/../plugins")), std::vector<std::string> {"fakecapture"});
    EXPECT_EQ(registrations(), 1);
}

TEST(DevicePlugins, FactoryMakesTheMonitorThatListsThePluginsDevices)
{
    const std::vector<DevicePlugin> plugins = LoadDevicePlugins(Folder);
    ASSERT_EQ(plugins.size(), 1u);
    const RefPtr<IDeviceMonitor> monitor = plugins[0].factory(nullptr);
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->GetImplName(), "fakecapture");
    auto add = hook<void (*)(const char*)>("libfakecapture.so", "FakeCaptureAdd");
    ASSERT_NE(add, nullptr);
    add("first");
    ASSERT_EQ(monitor->availableDevices(CaptureTypeRecordedVideo).size(), 1u);
    EXPECT_EQ(monitor->availableDevices(CaptureTypeRecordedVideo)[0]->GetID(), "first");
    EXPECT_TRUE(monitor->availableDevices(CaptureTypeVideo).empty());
}

TEST(DevicePlugins, DefaultFolderIsTheExecutablesNotTheWorkingDirectory)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Folder);
    const std::vector<DevicePlugin> plugins = LoadDevicePlugins();
    std::filesystem::current_path(before);
    // Beside the test executable lies one copy of the fake plug-in, under a name of its own.
    EXPECT_EQ(namesOf(plugins), std::vector<std::string> {"fakecapture"});
    EXPECT_EQ(dlopen((Folder + "/libfakecapture.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(DevicePlugins, MissingFolderLoadsNothing)
{
    EXPECT_TRUE(LoadDevicePlugins(Folder + "/absent").empty());
}

} // namespace
