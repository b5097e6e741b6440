#include <gtest/gtest.h>

#include <codecpolicy/CodecPolicyController.h>
#include <codecpolicy/PolicyDefault.h>
#include <codecpolicy/PolicyRegistry.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

using namespace Vorlix;
using App::CodecPolicyController;

class CodecPolicyControllerTest : public Klipwerk::Test::TempDir
{
};

TEST_F(CodecPolicyControllerTest, EntriesSurviveTheStoreAndStoredOnesWin)
{
    auto store = App::SettingsManager::AtPath(filePath("policies.ini"));
    RefPtr<Proc::IPolicyEx> saved = Proc::PolicyDefault::CreateEncoderPolicy();
    saved->SetDisabled("h264", "cuda", false);
    saved->SetDisabled("hevc", "nvenc", true);
    CodecPolicyController::SaveToSettings(saved, CodecPolicyController::PREFIX_ENCODER, *store);

    auto reopened = App::SettingsManager::AtPath(filePath("policies.ini"));
    RefPtr<Proc::IPolicyEx> loaded = Proc::PolicyDefault::CreateEncoderPolicy();
    loaded->SetDisabled("h264", "cuda", true);
    loaded->SetDisabled("vc1", "cuda", true);
    CodecPolicyController::LoadFromSettings(loaded, CodecPolicyController::PREFIX_ENCODER, *reopened);
    EXPECT_FALSE(loaded->IsDisabled("h264", "cuda"));
    EXPECT_TRUE(loaded->IsDisabled("hevc", "nvenc"));
    EXPECT_TRUE(loaded->IsDisabled("vc1", "cuda"));
    EXPECT_FALSE(loaded->IsDisabled("h264", "nvenc"));

    // The decoder prefix holds nothing, so nothing changes.
    RefPtr<Proc::IPolicyEx> decoder = Proc::PolicyDefault::CreateDecoderPolicy();
    CodecPolicyController::LoadFromSettings(decoder, CodecPolicyController::PREFIX_DECODER, *reopened);
    EXPECT_TRUE(decoder->GetEntries().empty());
}

TEST_F(CodecPolicyControllerTest, MalformedStoredItemsAreSkipped)
{
    auto store = App::SettingsManager::AtPath(filePath("bad.ini"));
    store->SetString(
        std::string(CodecPolicyController::PREFIX_DECODER) + "entries", "h264/cuda=1;junk;/x=1;a/b=2;vc1/cuda=0");
    RefPtr<Proc::IPolicyEx> policy = Proc::PolicyDefault::CreateDecoderPolicy();
    CodecPolicyController::LoadFromSettings(policy, CodecPolicyController::PREFIX_DECODER, *store);
    const Proc::IPolicyEx::Entries expected {{{"h264", "cuda"}, true}, {{"vc1", "cuda"}, false}};
    EXPECT_EQ(policy->GetEntries(), expected);
}

TEST(PolicyRegistryTest, InstalledPoliciesReplaceTheDefaultsButNullDoesNot)
{
    EXPECT_EQ(Core::PolicyRegistry::GetMuxerPolicy()->GetKind(), "muxer");
    RefPtr<Proc::IPolicyEx> policy = Proc::PolicyDefault::CreateDecoderPolicy();
    Core::PolicyRegistry::SetDecoderPolicy(policy);
    Core::PolicyRegistry::SetDecoderPolicy(nullptr);
    EXPECT_EQ(Core::PolicyRegistry::GetDecoderPolicy(), policy);
}
