#include "Effect/ChromaKey.h"
#include "Effect/MaskConceal.h"
#include "PubSub/Subscriber.h"
#include "Statistics/BroadcastingHelper.h"
#include "Statistics/Notifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The usage statistics' side: keeps what every report carried.
class Reports : public PubSub::Subscriber<Statistics::AppliedNotification<Effect::ChromaKey>,
                    Statistics::AppliedNotification<Effect::MaskConceal>>
{
public:
    Reports()
        : PubSub::Agent("StatisticsAppliedTest::Reports")
    {
        subscribe(Statistics::globalObject());
    }
    ~Reports() override { unsubscribe(Statistics::globalObject()); }

    void notify(Statistics::AppliedNotification<Effect::ChromaKey> const& notification) override
    {
        keys.push_back(notification.effect);
    }
    void notify(Statistics::AppliedNotification<Effect::MaskConceal> const& notification) override
    {
        masks.push_back(notification.effect);
    }

    std::vector<Effect::ChromaKey> keys;
    std::vector<Effect::MaskConceal> masks;
};

Effect::ChromaKey keyOf(int hueTolerance)
{
    Effect::ChromaKey key;
    key.hueTolerance = hueTolerance;
    return key;
}

} // namespace

TEST(AppliedEffectReport, OneReportPerUseCarryingTheLastAppliedEffect)
{
    Reports reports;
    Statistics::BroadcastingHelper<Effect::ChromaKey> helper("ChromaKeyControlEditor");
    helper.send();
    EXPECT_TRUE(reports.keys.empty()) << "nothing applied, nothing reported";

    for (int tolerance : {10, 20, 30})
        helper.setTransmitted(keyOf(tolerance));
    helper.send();
    ASSERT_EQ(reports.keys.size(), 1u);
    EXPECT_EQ(reports.keys.front().hueTolerance, 30);
    EXPECT_TRUE(reports.masks.empty()) << "reports go to the subscribers of their own effect type";

    helper.send();
    EXPECT_EQ(reports.keys.size(), 1u) << "reported once";

    helper.setTransmitted(keyOf(40));
    helper.send();
    ASSERT_EQ(reports.keys.size(), 2u);
    EXPECT_EQ(reports.keys.back().hueTolerance, 40);
}

TEST(AppliedEffectReport, TheReportIsACopyTakenWhenTheEffectWasApplied)
{
    Reports reports;
    Statistics::BroadcastingHelper<Effect::MaskConceal> helper("AbstractMaskEditorT::BroadcastingHelper");
    auto mask = std::make_unique<Effect::MaskConceal>();
    mask->frames.resize(2);
    mask->frames[1].outline = true;
    mask->description = "conceal_descr";
    helper.setTransmitted(*mask);
    mask->frames.clear();
    mask.reset();
    helper.send();
    ASSERT_EQ(reports.masks.size(), 1u);
    EXPECT_EQ(reports.masks.front().frames.size(), 2u);
    EXPECT_TRUE(reports.masks.front().frames[1].outline);
    EXPECT_EQ(reports.masks.front().description, "conceal_descr");
    EXPECT_EQ(reports.masks.front().uniqueId, 63u);
}

TEST(AppliedEffectReport, APendingEffectIsDroppedWithTheHelper)
{
    Reports reports;
    {
        Statistics::BroadcastingHelper<Effect::ChromaKey> helper("ChromaKeyControlEditor");
        helper.setTransmitted(keyOf(5));
        EXPECT_TRUE(helper.isPending());
    }
    EXPECT_TRUE(reports.keys.empty());
}

TEST(AppliedEffectReport, TheHelperActsUnderItsOwnersName)
{
    PubSub::Agent const owner("ChromaKeyControlEditor");
    Statistics::BroadcastingHelper<Effect::ChromaKey> const helper(owner);
    EXPECT_EQ(static_cast<PubSub::Agent const&>(helper).agentName(), "ChromaKeyControlEditor");
}
