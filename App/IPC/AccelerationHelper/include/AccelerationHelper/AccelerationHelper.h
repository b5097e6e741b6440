#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vorlix::App::AccelerationHelper {

// A kind of hardware video acceleration, as the format library numbers them (0 to 3 are in use).
using AcceleratorType = int;

// Whether a codec policy keeps an implementation from being used for a codec.
class IPolicy
{
public:
    virtual ~IPolicy() = default;
    virtual bool IsExcluded(int codecId, const std::string& implementation) const = 0;
};

// What the queries ask of the media platform: the codec plugin list and loading, the accelerated codecs of the
// format library, and the implementations the codec factory offers.
class IPlatform
{
public:
    virtual ~IPlatform() = default;
    virtual std::vector<std::string> GetCodecPluginList() const = 0;
    // The library folder joined with the platform's module file name of the plugin.
    virtual std::string GetPluginPath(const std::string& name) const = 0;
    // Loads the library and lets it go again.
    virtual bool CanLoad(const std::string& path) const = 0;
    virtual std::vector<int> GetAcceleratedDecoderCodecs(AcceleratorType type) const = 0;
    virtual std::vector<int> GetAcceleratedEncoderCodecs(AcceleratorType type) const = 0;
    virtual std::string GetAcceleratedDecoder(AcceleratorType type, int codecId) const = 0;
    virtual std::string GetAcceleratedEncoder(AcceleratorType type, int codecId) const = 0;
    virtual std::vector<std::string> ListDecoders(int codecId) const = 0;
    virtual std::vector<std::string> ListEncoders(int codecId) const = 0;
    // The codec's identifier text, the key of the codec policies ("h264", "hevc"); empty for an unknown codec. By
    // default codec numbers are those of the media libraries.
    virtual std::string GetCodecName(int codecId) const;
};

// The platform of this system: no codec plugins and no accelerated codecs; libraries load with dlopen from the
// program's folder.
std::shared_ptr<IPlatform> CreateDefaultPlatform();
// Replaces the platform the queries use (null restores the default).
void SetPlatform(const std::shared_ptr<IPlatform>& platform);
// The platform the queries use now.
std::shared_ptr<IPlatform> GetPlatform();

bool IsAcceleratedDecoderAvailable(AcceleratorType type);
bool IsAcceleratedEncoderAvailable(AcceleratorType type);
bool IsAcceleratorAvailable(AcceleratorType type);
bool IsAcceleratedDecoderSupported(AcceleratorType type);
bool IsAcceleratedEncoderSupported(AcceleratorType type);
bool IsAcceleratorSupported(AcceleratorType type);
// 0 none permitted, 1 some, 2 all (also when there are no accelerated codecs): a check box state.
int IsAcceleratorEnabled(
    AcceleratorType type, const std::shared_ptr<IPolicy>& encoderPolicy, const std::shared_ptr<IPolicy>& decoderPolicy);
// The same under the media core's installed encoder and decoder policies.
int IsAcceleratorEnabled(AcceleratorType type);
bool SupportCanBeImproved(AcceleratorType type);
bool NeedsToUpdateDriver(AcceleratorType type);
bool AccelerationNeedSetupElsewere(AcceleratorType type);
bool CheckAcceleratedDecoders(AcceleratorType type);
bool CheckAcceleratedEncoders(AcceleratorType type);

} // namespace Vorlix::App::AccelerationHelper
