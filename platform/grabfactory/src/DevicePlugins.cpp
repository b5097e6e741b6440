#include "grabfactory/DevicePlugins.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include <dlfcn.h>

#include <glog/logging.h>

namespace Vorlix::CaptuRE {

namespace {

namespace fs = std::filesystem;

class Registry final : public IDeviceRegistry
{
public:
    void RegisterDeviceMonitor(const std::string& implName, const DeviceMonitorFactory& factory) override
    {
        if (factory)
            plugins.push_back(DevicePlugin {implName, factory});
    }

    std::vector<DevicePlugin> plugins;
};

bool isPluginName(const std::string& name)
{
    static const std::string prefix = "lib", suffix = "capture.so";
    return name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<DevicePlugin> load(const fs::path& path)
{
    // RTLD_NODELETE: the code of the monitors stays even if someone closes the handle.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* error = dlerror();
        LOG(ERROR) << "Cannot load the device plug-in " << path.string() << ": " << (error ? error : "");
        return {};
    }
    auto registrator = reinterpret_cast<RegistratorFunction>(dlsym(handle, "Registrator"));
    if (!registrator) {
        LOG(ERROR) << "The device plug-in " << path.string() << " exports no Registrator";
        return {};
    }
    Registry registry;
    try {
        registrator(&registry);
    } catch (const std::exception& error) {
        LOG(ERROR) << "The device plug-in " << path.string() << " failed to register: " << error.what();
        return {};
    }
    return std::move(registry.plugins);
}

} // namespace

std::vector<DevicePlugin> LoadDevicePlugins(const std::string& folder)
{
    std::error_code error;
    fs::path directory = folder;
    if (directory.empty()) {
        const fs::path executable = fs::read_symlink("/proc/self/exe", error);
        if (error) {
            LOG(ERROR) << "Cannot find the running executable: " << error.message();
            return {};
        }
        directory = executable.parent_path();
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (isPluginName(it->path().filename().string()) && it->is_regular_file(error))
            files.push_back(it->path());
    }
    if (error)
        LOG(ERROR) << "Cannot list the device plug-ins in " << directory.string() << ": " << error.message();
    std::sort(files.begin(), files.end());

    // Keyed by the file itself, so that one reached by two names is loaded once.
    static std::mutex mutex;
    static std::map<fs::path, std::vector<DevicePlugin>> loaded;
    std::vector<DevicePlugin> result;
    std::lock_guard<std::mutex> lock(mutex);
    for (const fs::path& file : files) {
        const fs::path key = fs::weakly_canonical(file, error);
        auto found = loaded.find(error ? file : key);
        if (found == loaded.end())
            found = loaded.emplace(error ? file : key, load(file)).first;
        result.insert(result.end(), found->second.begin(), found->second.end());
    }
    return result;
}

} // namespace Vorlix::CaptuRE
