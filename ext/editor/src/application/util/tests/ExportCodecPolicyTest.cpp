#include <gtest/gtest.h>

#include <codecpolicy/CodecPolicyController.h>
#include <codecpolicy/PolicyRegistry.h>
#include <formatconf/ExportTags.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include "CodecPolicy/CodecPolicy.h"

using namespace Vorlix;
namespace Impl = Conf::ImplNames;

class ExportCodecPolicy : public Klipwerk::Test::TempDir
{
};

TEST_F(ExportCodecPolicy, BuiltInExclusionsThenStoredChoices)
{
    auto settings = App::SettingsManager::AtPath(filePath("policy.ini"));
    App::Application::SetSettingsManager(settings);
    CodecPolicy::load();
    auto decoder = Core::PolicyRegistry::GetDecoderPolicy();
    auto encoder = Core::PolicyRegistry::GetEncoderPolicy();
    for (const char* codec : {"h264", "mpeg2video", "vc1", "wmv3"})
        EXPECT_TRUE(decoder->IsDisabled(codec, Impl::CUDA)) << codec;
    EXPECT_TRUE(encoder->IsDisabled("h264", Impl::CUDA));
    EXPECT_FALSE(encoder->IsDisabled("h264", Impl::NVENC));
    EXPECT_FALSE(encoder->IsDisabled("hevc", Impl::NVENC));
    EXPECT_EQ(Core::PolicyRegistry::GetMuxerPolicy()->GetEntries().size(), 0u);

    // What the acceleration settings stored wins over the table at the next start.
    encoder->SetDisabled("h264", Impl::CUDA, false);
    encoder->SetDisabled("h264", Impl::INTEL_HW, true);
    App::CodecPolicyController::SaveToSettings(encoder, App::CodecPolicyController::PREFIX_ENCODER, *settings);
    App::Application::SetSettingsManager(App::SettingsManager::AtPath(filePath("policy.ini")));
    CodecPolicy::load();
    auto reloaded = Core::PolicyRegistry::GetEncoderPolicy();
    EXPECT_NE(reloaded, encoder);
    EXPECT_FALSE(reloaded->IsDisabled("h264", Impl::CUDA));
    EXPECT_TRUE(reloaded->IsDisabled("h264", Impl::INTEL_HW));
    EXPECT_TRUE(Core::PolicyRegistry::GetDecoderPolicy()->IsDisabled("h264", Impl::CUDA));
    App::Application::SetSettingsManager(nullptr);
}
