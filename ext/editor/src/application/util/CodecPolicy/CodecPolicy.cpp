#include "CodecPolicy/CodecPolicy.h"

#include <AccelerationHelper/AccelerationHelper.h>
#include <codecpolicy/CodecPolicyController.h>
#include <codecpolicy/PolicyDefault.h>
#include <codecpolicy/PolicyRegistry.h>
#include <formatconf/ExportTags.h>
#include <libApplication/Application.h>
#include <libApplication/ISettingsManager.h>

#include <functional>
#include <string>
#include <vector>

namespace CodecPolicy {

using namespace Vorlix;
namespace Ids = Conf::CodecIds;
namespace Impl = Conf::ImplNames;

RefPtr<Proc::IPolicyEx> decoderPolicy()
{
    RefPtr<Proc::IPolicyEx> policy = Proc::PolicyDefault::CreateDecoderPolicy();
    for (char const* codec : {Ids::CODEC_ID_H264, Ids::CODEC_ID_MPEG2VIDEO, Ids::CODEC_ID_VC1, Ids::CODEC_ID_WMV3})
        policy->SetDisabled(codec, Impl::CUDA, true);
    return policy;
}

RefPtr<Proc::IPolicyEx> encoderPolicy()
{
    RefPtr<Proc::IPolicyEx> policy = Proc::PolicyDefault::CreateEncoderPolicy();
    policy->SetDisabled(Ids::CODEC_ID_H264, Impl::CUDA, true);
    if (App::AccelerationHelper::NeedsToUpdateDriver(0)) {
        policy->SetDisabled(Ids::CODEC_ID_H264, Impl::NVENC, true);
        policy->SetDisabled(Ids::CODEC_ID_H265, Impl::NVENC, true);
    }
    return policy;
}

RefPtr<Proc::IPolicyEx> muxerPolicy()
{
    return Proc::PolicyDefault::CreateMuxerPolicy();
}

RefPtr<Proc::IPolicyEx> parserPolicy()
{
    return Proc::PolicyDefault::CreateParserPolicy();
}

void load()
{
    Core::PolicyRegistry::SetDecoderPolicy(decoderPolicy());
    Core::PolicyRegistry::SetEncoderPolicy(encoderPolicy());
    Core::PolicyRegistry::SetMuxerPolicy(muxerPolicy());
    Core::PolicyRegistry::SetParserPolicy(parserPolicy());
    const auto settings = App::Application::GetSettingsManager();
    if (!settings)
        return;
    App::CodecPolicyController::LoadFromSettings(
        Core::PolicyRegistry::GetDecoderPolicy(), App::CodecPolicyController::PREFIX_DECODER, *settings);
    App::CodecPolicyController::LoadFromSettings(
        Core::PolicyRegistry::GetEncoderPolicy(), App::CodecPolicyController::PREFIX_ENCODER, *settings);
}

namespace {

// Every policy entry of the type's accelerated codecs: the installed encoder policy's, then the decoder policy's.
void forEachAccelerated(
    int type, const std::function<void(const RefPtr<Proc::IPolicyEx>&, const std::string&, const std::string&)>& visit)
{
    namespace Acceleration = App::AccelerationHelper;
    const std::shared_ptr<Acceleration::IPlatform> platform = Acceleration::GetPlatform();
    using Implementation = std::string (Acceleration::IPlatform::*)(Acceleration::AcceleratorType, int) const;
    const auto walk
        = [&](const RefPtr<Proc::IPolicyEx>& policy, const std::vector<int>& codecs, Implementation implementationOf) {
              for (const int codec : codecs) {
                  const std::string name = platform->GetCodecName(codec);
                  const std::string implementation = ((*platform).*implementationOf)(type, codec);
                  if (!name.empty() && !implementation.empty())
                      visit(policy, name, implementation);
              }
          };
    walk(Core::PolicyRegistry::GetEncoderPolicy(), platform->GetAcceleratedEncoderCodecs(type),
        &Acceleration::IPlatform::GetAcceleratedEncoder);
    walk(Core::PolicyRegistry::GetDecoderPolicy(), platform->GetAcceleratedDecoderCodecs(type),
        &Acceleration::IPlatform::GetAcceleratedDecoder);
}

} // namespace

void setAcceleratorAllowed(int acceleratorType, bool allowed)
{
    forEachAccelerated(acceleratorType,
        [allowed](const RefPtr<Proc::IPolicyEx>& policy, const std::string& codec, const std::string& implementation) {
            policy->SetDisabled(codec, implementation, !allowed);
        });
}

Core::ScopedFunctionCall disableAcceleratorWhileHeld(int acceleratorType)
{
    struct Entry
    {
        RefPtr<Proc::IPolicyEx> policy;
        std::string codec;
        std::string implementation;
        bool disabled;
    };
    std::vector<Entry> before;
    forEachAccelerated(acceleratorType,
        [&before](const RefPtr<Proc::IPolicyEx>& policy, const std::string& codec, const std::string& implementation) {
            before.push_back({policy, codec, implementation, policy->IsDisabled(codec, implementation)});
        });
    setAcceleratorAllowed(acceleratorType, false);
    return Core::ScopedFunctionCall([before = std::move(before)] {
        for (const Entry& entry : before)
            entry.policy->SetDisabled(entry.codec, entry.implementation, entry.disabled);
    });
}

} // namespace CodecPolicy
