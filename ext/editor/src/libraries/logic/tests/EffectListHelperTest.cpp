#include "Animation/Item.h"
#include "Effect/Cutaway.h"
#include "Effect/Helper.h"
#include "Effect/PictureInPicture.h"
#include "EffectListTestSupport.h"
#include "Serialize/Cloner.h"
#include "TimelineControllerTestSupport.h"

#include <glog/logging.h>
#include <gtest/gtest.h>
#include <testsupport/LogLines.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Effect::Details::AddBlankPiPEffectRequest;
using Effect::Details::AddDefaultPiPEffectRequest;
using Effect::Details::RemoveAllPiPEffectsRequest;
using Effect::Details::RemoveAllStaticEffectsRequest;
using Effect::Details::SortRequest;

// Sends the effect-list requests over the bus, as the timeline and the media layer do.
class Sender : public PubSub::Publisher<AddBlankPiPEffectRequest, AddDefaultPiPEffectRequest,
                   RemoveAllPiPEffectsRequest, RemoveAllStaticEffectsRequest, SortRequest>
{
public:
    Sender()
        : PubSub::Agent("EffectListHelperTest::Sender")
    { }
    using PubSub::Publisher<AddBlankPiPEffectRequest, AddDefaultPiPEffectRequest, RemoveAllPiPEffectsRequest,
        RemoveAllStaticEffectsRequest, SortRequest>::publish;
};

// The helper looks at nothing but an effect's id, so plain records of the given ids stand for the effects.
class EffectListHelperTest : public EffectTest::EffectListFixture
{
protected:
    // The effects of `from` with the given ids, in the order of the ids (each id occurs once in `from`).
    static Effect::EffectList pick(Effect::EffectList const& from, std::vector<std::uint32_t> const& ids)
    {
        Effect::EffectList picked;
        for (std::uint32_t id : ids)
            for (Effect::Object const* effect : from)
                if (effect->id == id)
                    picked.push_back(effect);
        return picked;
    }

    Effect::Helper helper;
    Sender sender;
};

enum : std::uint32_t {
    AutoEnhance = 1,
    Sharpen = 2,
    Blur = 7,
    Cutaway = 14,
    ChromaKey = 15,
    Opacity = 16,
    ManualEnhance = 23,
    Crop = 31,
    Transpose = 35,
    FixVerticalVideo = 60,
};

TEST_F(EffectListHelperTest, RemoveRequestsMoveTheirKindBehindWhatTheRemovedListHolds)
{
    struct Case
    {
        char const* name;
        bool statics;
        std::vector<std::uint32_t> remaining, removed;
    } const cases[] = {
        {"picture in picture, opacity included, chroma key not", false, {Crop, Blur, ChromaKey, AutoEnhance},
            {Cutaway, Opacity}},
        {"static", true, {Blur, Cutaway, ChromaKey, Opacity}, {Crop, AutoEnhance}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Effect::EffectList const start = make({Crop, Blur, Cutaway, ChromaKey, Opacity, AutoEnhance});
        Effect::EffectList list = start;
        Effect::EffectList removed = make({99});
        Effect::EffectList expectedRemoved = removed;
        for (Effect::Object const* effect : pick(start, c.removed))
            expectedRemoved.push_back(effect);
        if (c.statics)
            sender.publish(RemoveAllStaticEffectsRequest(&list, &removed));
        else
            sender.publish(RemoveAllPiPEffectsRequest(&list, &removed));
        // The very effects move: nothing is copied or destroyed.
        EXPECT_EQ(list, pick(start, c.remaining)) << ::testing::PrintToString(ids(list));
        EXPECT_EQ(removed, expectedRemoved) << ::testing::PrintToString(ids(removed));
    }
}

TEST_F(EffectListHelperTest, SortPutsEnhancementRotationCropOrdinaryVerticalFixAndCompositingInThatOrder)
{
    Effect::EffectList const start
        = make({Opacity, Blur, FixVerticalVideo, Crop, Sharpen, ManualEnhance, Transpose, AutoEnhance});
    Effect::EffectList list = start;
    sender.publish(SortRequest(&list));
    EXPECT_EQ(
        list, pick(start, {ManualEnhance, AutoEnhance, Transpose, Crop, Blur, Sharpen, FixVerticalVideo, Opacity}))
        << ::testing::PrintToString(ids(list));
}

TEST_F(EffectListHelperTest, RemoveRequestWithoutAListIsIgnoredAndLogged)
{
    struct Case
    {
        char const* name;
        bool statics;
        bool withEffects, withRemoved;
    } const cases[] = {
        {"picture in picture, no removed list", false, true, false},
        {"picture in picture, no effect list", false, false, true},
        {"static, no removed list", true, true, false},
        {"static, no effect list", true, false, true},
        {"static, neither list", true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Effect::EffectList const start = make({Crop, Cutaway});
        Effect::EffectList effects = start;
        Effect::EffectList removed = make({Opacity});
        Effect::EffectList const removedBefore = removed;
        Klipwerk::Test::LogLines const log;
        Effect::EffectList* const effectsArg = c.withEffects ? &effects : nullptr;
        Effect::EffectList* const removedArg = c.withRemoved ? &removed : nullptr;
        if (c.statics)
            sender.publish(RemoveAllStaticEffectsRequest(effectsArg, removedArg));
        else
            sender.publish(RemoveAllPiPEffectsRequest(effectsArg, removedArg));
        EXPECT_EQ(effects, start);
        EXPECT_EQ(removed, removedBefore);
        std::vector<std::string> const lines = log.linesFrom(google::GLOG_WARNING);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines.front().find("is ignored"), std::string::npos) << lines.front();
    }
}

TEST_F(EffectListHelperTest, AddRequestsAppendRealRecordsEachTime)
{
    Effect::EffectList list = make({Blur});
    sender.publish(AddBlankPiPEffectRequest(&list));
    sender.publish(AddDefaultPiPEffectRequest(&list));
    sender.publish(AddDefaultPiPEffectRequest(&list));
    ASSERT_EQ(list.size(), 4u);
    std::unique_ptr<Effect::Object const> const blank(list[1]);
    std::unique_ptr<Effect::Object const> const first(list[2]);
    std::unique_ptr<Effect::Object const> const second(list[3]);
    EXPECT_EQ(ids(list), (std::vector<std::uint32_t> {Blur, Cutaway, 12, 12}));
    EXPECT_NE(first, second);

    auto const* cutaway = dynamic_cast<Effect::Cutaway const*>(blank.get());
    ASSERT_NE(cutaway, nullptr);
    EXPECT_EQ(cutaway->GetNameInArchive(), "Effect::Cutaway");
    EXPECT_EQ(cutaway->uniqueId, 32769u);
    EXPECT_EQ(cutaway->tag, "effet_cutaway");
    EXPECT_TRUE(cutaway->description.empty());

    for (Effect::Object const* added : {first.get(), second.get()}) {
        auto const* pip = dynamic_cast<Effect::PictureInPicture const*>(added);
        ASSERT_NE(pip, nullptr);
        EXPECT_EQ(pip->GetNameInArchive(), "Effect::PictureInPicture");
        EXPECT_EQ(pip->tag, "effect_picture_in_picture");
    }
}

using namespace TimelineTest;

class EffectListTimelineTest : public ControllerFixture
{
};

// A clip moved onto the overlay track gets its picture-in-picture record from the helper; the record
// survives an archive as its own class.
TEST_F(EffectListTimelineTest, ClipMovedOntoTheOverlayTrackGetsARealPictureInPictureRecord)
{
    struct Case
    {
        char const* name;
        bool moveEnvelope;
        char const* archiveName;
    } const cases[] = {
        {"without a move envelope: the default one", false, "Effect::PictureInPicture"},
        {"with a move envelope: a blank one", true, "Effect::Cutaway"},
    };
    Clip* main = makeClip();
    put({{main, timing(MainVideo, 0, 10000)}});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* clip = makeClip();
        if (c.moveEnvelope)
            clip->moveEnvelope = new Animation::TransformationEnvelope;
        put({{clip, timing(MainVideo, 1000, 1000)}});
        client.propose(timeline, [&](Object& edited) { edited.clips.at(clip).track = OverlayVideo; });
        ASSERT_EQ(clip->effects.size(), 1u);
        Effect::Object const* effect = clip->effects.front();
        EXPECT_EQ(effect->GetNameInArchive(), c.archiveName);

        Serialize::Cloner cloner;
        std::unique_ptr<Effect::Object> const copy(cloner.clone(effect));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetNameInArchive(), c.archiveName);
        if (!c.moveEnvelope) {
            auto const* pip = dynamic_cast<Effect::PictureInPicture const*>(copy.get());
            ASSERT_NE(pip, nullptr);
            Types::Transform const& t = pip->transform;
            EXPECT_EQ((std::vector<double> {t.m11, t.m12, t.m13, t.m21, t.m22, t.m23, t.m31, t.m32, t.m33}),
                (std::vector<double> {0.5, 0, 0, 0, 0.5, 0, 0.25, 0.25, 1}));
        }
        client.propose(timeline, [&](Object& edited) { edited.clips.erase(clip); });
    }
}

} // namespace
