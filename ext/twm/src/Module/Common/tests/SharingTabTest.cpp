#include "CommonHost.h"

#include "Module/Common/UI/Settings/SocialTabWidget.h"

#include <gtest/gtest.h>

using Vorlix::Tarnwell::UI::SocialTabWidget;

namespace {

TEST(SharingTabTest, AnEmptyPageThatNeverRefuses)
{
    CommonTest::CommonHost host;
    SocialTabWidget page;
    page.SetSocialSettings(host.social);
    page.RestoreSettings();
    EXPECT_TRUE(page.findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(page.ValidateSettings());
    page.SetSocialSettings(nullptr);
    EXPECT_TRUE(page.ValidateSettings());
}

} // namespace
