#include "AccelerationHelper/AccelerationHelper.h"

#include <codecpolicy/IPolicyEx.h>
#include <codecpolicy/PolicyRegistry.h>
#include <corebase/LateLibrary.h>

#include <algorithm>
#include <map>
#include <mutex>

extern "C" {
#include <libavcodec/codec_desc.h>
#include <libavcodec/version_major.h>
#include <libavutil/macros.h>
}

#include <dlfcn.h>
#include <unistd.h>

namespace Vorlix::App::AccelerationHelper {

namespace {

const std::map<AcceleratorType, std::string> s_decoderPlugins = {
    {1, "DecoderCUDA"},
    {2, "DecoderIM"},
};

const std::map<AcceleratorType, std::string> s_encoderPlugins = {
    {0, "EncoderNVENC"},
    {1, "EncoderCUDA"},
    {2, "EncoderIM"},
};

class DefaultPlatform : public IPlatform
{
public:
    std::vector<std::string> GetCodecPluginList() const override { return {}; }
    std::string GetPluginPath(const std::string& name) const override
    {
        char target[4096];
        const ssize_t length = ::readlink("/proc/self/exe", target, sizeof(target) - 1);
        std::string folder = length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
        folder = folder.substr(0, folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
        return folder + "/lib" + name + ".so";
    }
    bool CanLoad(const std::string& path) const override
    {
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        ::dlclose(handle);
        return true;
    }
    std::vector<int> GetAcceleratedDecoderCodecs(AcceleratorType) const override { return {}; }
    std::vector<int> GetAcceleratedEncoderCodecs(AcceleratorType) const override { return {}; }
    std::string GetAcceleratedDecoder(AcceleratorType, int) const override { return {}; }
    std::string GetAcceleratedEncoder(AcceleratorType, int) const override { return {}; }
    std::vector<std::string> ListDecoders(int) const override { return {}; }
    std::vector<std::string> ListEncoders(int) const override { return {}; }
};

std::mutex g_platformMutex;
std::shared_ptr<IPlatform> g_platform;

std::shared_ptr<IPlatform> Platform()
{
    std::lock_guard<std::mutex> lock(g_platformMutex);
    if (!g_platform)
        g_platform = CreateDefaultPlatform();
    return g_platform;
}

// Listed by the plugin manager and loadable; the library is let go right after.
bool PluginExists(const std::string& name)
{
    const std::shared_ptr<IPlatform> platform = Platform();
    const std::vector<std::string> plugins = platform->GetCodecPluginList();
    if (std::find(plugins.begin(), plugins.end(), name) == plugins.end())
        return false;
    return platform->CanLoad(platform->GetPluginPath(name));
}

bool PluginAvailable(const std::map<AcceleratorType, std::string>& table, AcceleratorType type)
{
    const auto found = table.find(type);
    return found != table.end() && PluginExists(found->second);
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The codec library is opened when a name is first asked for, not with the program.
const AVCodecDescriptor* CodecDescriptor(AVCodecID id)
{
    static const auto descriptorOf = [] {
        decltype(&::avcodec_descriptor_get) function = nullptr;
        Core::ResolveOrExit(Core::OpenLibraryOrExit("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)),
            "avcodec_descriptor_get", function);
        return function;
    }();
    return descriptorOf(id);
}

} // namespace

std::string IPlatform::GetCodecName(int codecId) const
{
    const AVCodecDescriptor* descriptor = CodecDescriptor(static_cast<AVCodecID>(codecId));
    return descriptor && descriptor->name ? std::string(descriptor->name) : std::string();
}

std::shared_ptr<IPlatform> CreateDefaultPlatform()
{
    return std::make_shared<DefaultPlatform>();
}

void SetPlatform(const std::shared_ptr<IPlatform>& platform)
{
    std::lock_guard<std::mutex> lock(g_platformMutex);
    g_platform = platform;
}

std::shared_ptr<IPlatform> GetPlatform()
{
    return Platform();
}

bool IsAcceleratedDecoderAvailable(AcceleratorType type)
{
    return PluginAvailable(s_decoderPlugins, type);
}

bool IsAcceleratedEncoderAvailable(AcceleratorType type)
{
    return PluginAvailable(s_encoderPlugins, type);
}

bool IsAcceleratorAvailable(AcceleratorType type)
{
    return IsAcceleratedDecoderAvailable(type) || IsAcceleratedEncoderAvailable(type);
}

bool IsAcceleratedDecoderSupported(AcceleratorType type)
{
    return CheckAcceleratedDecoders(type);
}

bool IsAcceleratedEncoderSupported(AcceleratorType type)
{
    return CheckAcceleratedEncoders(type);
}

bool IsAcceleratorSupported(AcceleratorType type)
{
    return IsAcceleratedDecoderSupported(type) || IsAcceleratedEncoderSupported(type);
}

bool CheckAcceleratedDecoders(AcceleratorType type)
{
    const std::shared_ptr<IPlatform> platform = Platform();
    for (const int codec : platform->GetAcceleratedDecoderCodecs(type)) {
        if (Contains(platform->ListDecoders(codec), platform->GetAcceleratedDecoder(type, codec)))
            return true;
    }
    return false;
}

bool CheckAcceleratedEncoders(AcceleratorType type)
{
    const std::shared_ptr<IPlatform> platform = Platform();
    for (const int codec : platform->GetAcceleratedEncoderCodecs(type)) {
        if (Contains(platform->ListEncoders(codec), platform->GetAcceleratedEncoder(type, codec)))
            return true;
    }
    return false;
}

int IsAcceleratorEnabled(
    AcceleratorType type, const std::shared_ptr<IPolicy>& encoderPolicy, const std::shared_ptr<IPolicy>& decoderPolicy)
{
    const std::shared_ptr<IPlatform> platform = Platform();
    const std::vector<int> decoderCodecs = platform->GetAcceleratedDecoderCodecs(type);
    const std::vector<int> encoderCodecs = platform->GetAcceleratedEncoderCodecs(type);
    std::size_t permitted = 0;
    for (const int codec : decoderCodecs) {
        if (!decoderPolicy || !decoderPolicy->IsExcluded(codec, platform->GetAcceleratedDecoder(type, codec)))
            ++permitted;
    }
    for (const int codec : encoderCodecs) {
        if (!encoderPolicy || !encoderPolicy->IsExcluded(codec, platform->GetAcceleratedEncoder(type, codec)))
            ++permitted;
    }
    const std::size_t total = decoderCodecs.size() + encoderCodecs.size();
    if (permitted == total)
        return 2;
    return permitted > 0 ? 1 : 0;
}

namespace {

// A codec policy as the queries read it: codec numbers named by the platform.
class PolicyView : public IPolicy
{
public:
    PolicyView(RefPtr<Proc::IPolicyEx> policy, std::shared_ptr<IPlatform> platform)
        : m_policy(std::move(policy))
        , m_platform(std::move(platform))
    { }

    bool IsExcluded(int codecId, std::string const& implementation) const override
    {
        return m_policy && m_policy->IsDisabled(m_platform->GetCodecName(codecId), implementation);
    }

private:
    RefPtr<Proc::IPolicyEx> m_policy;
    std::shared_ptr<IPlatform> m_platform;
};

} // namespace

int IsAcceleratorEnabled(AcceleratorType type)
{
    const std::shared_ptr<IPlatform> platform = Platform();
    return IsAcceleratorEnabled(type,
        std::make_shared<PolicyView>(Core::PolicyRegistry::GetEncoderPolicy(), platform),
        std::make_shared<PolicyView>(Core::PolicyRegistry::GetDecoderPolicy(), platform));
}

bool SupportCanBeImproved(AcceleratorType)
{
    return false;
}

bool NeedsToUpdateDriver(AcceleratorType)
{
    return false;
}

bool AccelerationNeedSetupElsewere(AcceleratorType)
{
    return false;
}

} // namespace Vorlix::App::AccelerationHelper
