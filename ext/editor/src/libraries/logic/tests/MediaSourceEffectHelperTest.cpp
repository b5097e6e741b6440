#include "Effect/EffectHelper.h"
#include "Effect/Helper.h"
#include "Effect/SettingsRequester.h"
#include "Effect/Transpose.h"
#include "EffectListTestSupport.h"
#include "effects/SettingsFactory.h"

#include <libSettings/SettingsEffects.h>
#include <procbase/ImplNames.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Effects of the given ids, owned by the fixture.
class MediaSourceEffectListTest : public EffectTest::EffectListFixture
{
};

TEST_F(MediaSourceEffectListTest, WithoutTheCatalogueNothingMoves)
{
    Effect::EffectList list = make({1, 12, 31});
    Effect::EffectHelper const helper;
    EXPECT_TRUE(helper.removeAllStaticEffects(list).empty());
    EXPECT_TRUE(helper.removeAllPiPEffects(list).empty());
    EXPECT_EQ(ids(list), (std::vector<std::uint32_t> {1, 12, 31}));
}

TEST_F(MediaSourceEffectListTest, SplitsKeepTheirOrder)
{
    Effect::Helper catalogue;
    Effect::EffectHelper const helper;
    struct Case
    {
        bool statics;
        std::vector<std::uint32_t> list, remaining, removed;
    } const cases[] = {
        {true, {1, 5, 31, 12, 35, 23, 7}, {5, 12, 7}, {1, 31, 35, 23}},
        {false, {12, 15, 16, 3, 14, 13}, {15, 3}, {12, 16, 14, 13}},
        {false, {}, {}, {}},
        {true, {60, 15}, {60, 15}, {}},
    };
    for (Case const& c : cases) {
        Effect::EffectList list = make(c.list);
        Effect::EffectList const removed
            = c.statics ? helper.removeAllStaticEffects(list) : helper.removeAllPiPEffects(list);
        EXPECT_EQ(ids(list), c.remaining);
        EXPECT_EQ(ids(removed), c.removed);
    }

    // The removed effects go after what the list already holds.
    Effect::EffectList list = make({12, 4});
    Effect::EffectList removed = make({99});
    catalogue.notify(Effect::Details::RemoveAllPiPEffectsRequest(&list, &removed));
    EXPECT_EQ(ids(removed), (std::vector<std::uint32_t> {99, 12}));
}

TEST_F(MediaSourceEffectListTest, SortPutsTheListInApplicationOrder)
{
    Effect::Helper const catalogue;
    struct Sorter : Effect::EffectSorter
    {
        Sorter()
            : PubSub::Agent("StandaloneEffectSorter")
        { }
    } const sorter;
    Effect::EffectList list = make({12, 5, 31, 60, 1, 35, 15, 7, 23, 0});
    Effect::Object const* firstOrdinary = list[1];
    sorter.sortEffects(list);
    EXPECT_EQ(ids(list), (std::vector<std::uint32_t> {1, 23, 35, 31, 5, 7, 0, 60, 12, 15}));
    // Equal weights keep their order.
    EXPECT_EQ(list[4], firstOrdinary);
}

TEST_F(MediaSourceEffectListTest, PictureInPictureEffectsAreAppended)
{
    Effect::Helper const catalogue;
    struct Adder
        : PubSub::Publisher<Effect::Details::AddBlankPiPEffectRequest, Effect::Details::AddDefaultPiPEffectRequest>
    {
        Adder()
            : PubSub::Agent("Adder")
        { }
    } const adder;
    Effect::EffectList list = make({4});
    adder.publish(Effect::Details::AddBlankPiPEffectRequest(&list));
    adder.publish(Effect::Details::AddDefaultPiPEffectRequest(&list));
    ASSERT_EQ(list.size(), 3u);
    std::unique_ptr<Effect::Object const> const blank(list[1]);
    std::unique_ptr<Effect::Object const> const pip(list[2]);
    EXPECT_EQ(blank->id, 14u);
    EXPECT_EQ(blank->uniqueId, 32769u);
    EXPECT_EQ(blank->tag, "effet_cutaway");
    EXPECT_EQ(pip->id, 12u);
    EXPECT_EQ(pip->tag, "effect_picture_in_picture");
}

TEST(MediaSourceEffectSettingsTest, TheFactoryAnswersKnownEffectsOnly)
{
    Effect::Transpose turned;
    turned.angle = 270;
    Effect::Object unknown;
    unknown.id = 77;
    {
        Effect::SettingsRequester const nobody(&turned, {64, 48, 1, 1});
        EXPECT_FALSE(nobody.settings);
        EXPECT_TRUE(nobody.implName.empty());
    }
    Effect::SettingsFactory const factory;
    Effect::SettingsRequester const answered(&turned, {64, 48, 1, 1});
    auto const* transpose = dynamic_cast<Vorlix::Proc::SettingsEffectTranspose const*>(answered.settings.get());
    ASSERT_TRUE(transpose);
    EXPECT_EQ(transpose->GetAngle(), 270);
    EXPECT_EQ(answered.implName, Vorlix::Proc::ImplNames::OGL);
    Effect::SettingsRequester const unanswered(&unknown, {64, 48, 1, 1});
    EXPECT_FALSE(unanswered.settings);
}

} // namespace
