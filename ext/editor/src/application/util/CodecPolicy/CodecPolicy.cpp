#include "CodecPolicy/CodecPolicy.h"

#include <AccelerationHelper/AccelerationHelper.h>
#include <codecpolicy/CodecPolicyController.h>
#include <codecpolicy/PolicyDefault.h>
#include <codecpolicy/PolicyRegistry.h>
#include <formatconf/ExportTags.h>
#include <libApplication/Application.h>
#include <libApplication/ISettingsManager.h>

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

} // namespace CodecPolicy
