#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include <libSettings/SettingsComposition.h>

using namespace Vorlix::Proc;

namespace {

// Every transition record, default-made, with its expected class id.
std::vector<std::unique_ptr<Settings>> everyTransition()
{
    std::vector<std::unique_ptr<Settings>> all;
    all.push_back(std::make_unique<SettingsTransitionFadeInFadeOut>());
    all.push_back(std::make_unique<SettingsTransitionCrossfade>());
    all.push_back(std::make_unique<SettingsTransitionWipe>());
    all.push_back(std::make_unique<SettingsTransitionSlide>());
    all.push_back(std::make_unique<SettingsTransitionPush>());
    all.push_back(std::make_unique<SettingsTransitionKenBurns>());
    all.push_back(std::make_unique<SettingsTransitionBlur>());
    all.push_back(std::make_unique<SettingsTransitionOrigamiPleats>());
    all.push_back(std::make_unique<SettingsTransitionOrigamiValley>());
    all.push_back(std::make_unique<SettingsTransitionOrigamiFlips>());
    all.push_back(std::make_unique<SettingsTransitionSmear>());
    all.push_back(std::make_unique<SettingsTransitionBarnDoor>());
    all.push_back(std::make_unique<SettingsTransitionCircle>());
    all.push_back(std::make_unique<SettingsTransitionSlidingDoor>());
    all.push_back(std::make_unique<SettingsTransitionRadial>());
    all.push_back(std::make_unique<SettingsTransitionMatrix>());
    all.push_back(std::make_unique<SettingsTransitionRipple>());
    all.push_back(std::make_unique<SettingsTransitionSnake>());
    all.push_back(std::make_unique<SettingsTransitionZoom>());
    all.push_back(std::make_unique<SettingsTransitionScale>());
    all.push_back(std::make_unique<SettingsTransitionBlinds>());
    all.push_back(std::make_unique<SettingsTransitionLens>());
    all.push_back(std::make_unique<SettingsTransitionSpiral>());
    all.push_back(std::make_unique<SettingsTransitionDisintegrate>());
    all.push_back(std::make_unique<SettingsTransitionShatter>());
    all.push_back(std::make_unique<SettingsTransitionRippleSmooth>());
    all.push_back(std::make_unique<SettingsTransitionPinwheel>());
    all.push_back(std::make_unique<SettingsTransitionWaterbrush>());
    all.push_back(std::make_unique<SettingsTransitionRoll>());
    all.push_back(std::make_unique<SettingsTransitionTwist>());
    all.push_back(std::make_unique<SettingsTransitionPageturn>());
    all.push_back(std::make_unique<SettingsTransitionCross>());
    all.push_back(std::make_unique<SettingsTransitionPieces>());
    all.push_back(std::make_unique<SettingsTransitionPixels>());
    all.push_back(std::make_unique<SettingsTransitionFlash>());
    all.push_back(std::make_unique<SettingsTransitionSpin>());
    all.push_back(std::make_unique<SettingsTransitionCube>());
    all.push_back(std::make_unique<SettingsTransitionPuzzle>());
    all.push_back(std::make_unique<SettingsTransitionMosaic>());
    return all;
}

} // namespace

TEST(SettingsCompositionTest, TransitionClassesHaveDistinctIdsAndOnlyRippleCompares)
{
    const auto all = everyTransition();
    EXPECT_EQ(all.size(), 39u);
    std::set<unsigned> ids {SettingsEffectImageBlender::CLASS_ID, SettingsEffectAudioMixer::CLASS_ID,
        SettingsEffectAudioCrossfade::CLASS_ID};
    for (const auto& record : all) {
        SCOPED_TRACE(record->GetClassId());
        EXPECT_TRUE(ids.insert(record->GetClassId()).second) << "class id used twice";
        EXPECT_EQ(record->GetClassId() & 0xff00u, 0x0400u) << "composition effects keep one id block";
        const std::unique_ptr<Settings> copy = record->Clone();
        EXPECT_EQ(copy->GetClassId(), record->GetClassId());
        EXPECT_EQ(typeid(*copy), typeid(*record));
        if (record->GetClassId() == SettingsTransitionRipple::CLASS_ID) {
            EXPECT_TRUE(record->IsEqualTo(*copy));
            continue;
        }
        try {
            record->IsEqualTo(*copy);
            ADD_FAILURE() << "compared";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()),
                "Not implemented comparison for settings CLASS_ID=" + std::to_string(record->GetClassId()));
        }
    }
}

TEST(SettingsCompositionTest, DefaultsAreTheDocumentedStartingValues)
{
    const SettingsTransitionKenBurns kenBurns;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kenBurns.GetScale(i), 1.0f) << i;
    const SettingsTransitionOrigamiPleats pleats;
    const SettingsTransitionShatter shatter;
    const SettingsTransitionPinwheel pinwheel;
    const SettingsTransitionWaterbrush brush;
    const SettingsTransitionRoll roll;
    const SettingsTransitionCircle circle;
    const struct
    {
        const char* name;
        std::vector<int> actual;
        std::vector<int> expected;
    } cases[] = {
        {"ken burns", {kenBurns.GetDirection(), kenBurns.GetFade(), kenBurns.GetZoom()}, {0, 0, 0}},
        {"blur", {SettingsTransitionBlur().GetBlurType()}, {0}},
        {"pleats", {pleats.GetNum(), pleats.GetDir()}, {4, 0}},
        {"flips", {SettingsTransitionOrigamiFlips().GetNum()}, {3}},
        {"smear", {SettingsTransitionSmear().GetDirection()}, {1}},
        {"barn door", {SettingsTransitionBarnDoor().GetDirection()}, {0}},
        {"circle", {circle.GetDirection()}, {0}},
        {"sliding door", {SettingsTransitionSlidingDoor().GetDirection()}, {0}},
        {"slide", {SettingsTransitionSlide().GetDirection()}, {0}},
        {"radial", {SettingsTransitionRadial().GetDirection()}, {0}},
        {"wipe", {SettingsTransitionWipe().GetSmoothWidth(), SettingsTransitionWipe().GetDirection()}, {0, 3}},
        {"matrix", {SettingsTransitionMatrix().GetBlockCount(), SettingsTransitionMatrix().GetSmoothness()}, {0, 0}},
        {"snake", {SettingsTransitionSnake().GetThickness(), SettingsTransitionSnake().GetSmoothness()}, {1, 2}},
        {"zoom", {SettingsTransitionZoom().GetType()}, {0}},
        {"scale", {SettingsTransitionScale().GetType()}, {0}},
        {"blinds", {SettingsTransitionBlinds().GetType()}, {0}},
        {"push", {SettingsTransitionPush().GetDir()}, {0}},
        {"lens", {SettingsTransitionLens().GetType()}, {0}},
        {"spiral", {SettingsTransitionSpiral().GetType()}, {0}},
        {"disintegrate", {SettingsTransitionDisintegrate().GetNum()}, {2}},
        {"shatter", {shatter.GetNum(), shatter.GetDir()}, {2, 1}},
        {"smooth ripple", {SettingsTransitionRippleSmooth().GetFreq(), SettingsTransitionRippleSmooth().GetAmpl()},
            {30, 60}},
        {"pinwheel", {pinwheel.GetNum(), pinwheel.GetAmpl(), pinwheel.GetFreq(), pinwheel.GetSmoothness()},
            {15, 30, 60, 50}},
        {"waterbrush", {brush.GetAngle(), brush.GetSize(), brush.GetType(), brush.GetRough()}, {-70, 20, 0, 1}},
        {"roll", {roll.GetSize(), roll.GetDir(), roll.GetType()}, {10, 0, 0}},
        {"twist", {SettingsTransitionTwist().GetType()}, {0}},
        {"page turn", {SettingsTransitionPageturn().GetDir(), SettingsTransitionPageturn().GetType()}, {0, 0}},
        {"cross", {SettingsTransitionCross().GetCross2()}, {0}},
        {"pixels", {SettingsTransitionPixels().GetType()}, {0}},
        {"spin", {SettingsTransitionSpin().GetMode()}, {0}},
        {"puzzle", {SettingsTransitionPuzzle().GetMode()}, {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(circle.GetCenter(), RelativePoint(0.5, 0.5));
}

TEST(SettingsCompositionTest, SettersReplaceValuesAndClonesKeepThem)
{
    SettingsTransitionKenBurns kenBurns;
    kenBurns.SetDirection(5);
    kenBurns.SetFade(50);
    kenBurns.SetZoom(-7);
    const auto kenBurnsCopy = kenBurns.Clone();
    const auto& kb = dynamic_cast<const SettingsTransitionKenBurns&>(*kenBurnsCopy);
    EXPECT_EQ(kb.GetDirection(), 5);
    EXPECT_EQ(kb.GetFade(), 50);
    EXPECT_EQ(kb.GetZoom(), -7);

    SettingsTransitionWaterbrush brush;
    brush.SetType(1);
    brush.SetAngle(45);
    brush.SetSize(45);
    brush.SetRough(30);
    const auto brushCopy = brush.Clone();
    const auto& wb = dynamic_cast<const SettingsTransitionWaterbrush&>(*brushCopy);
    EXPECT_EQ((std::vector<int> {wb.GetType(), wb.GetAngle(), wb.GetSize(), wb.GetRough()}),
        (std::vector<int> {1, 45, 45, 30}));

    SettingsTransitionWipe wipe;
    wipe.SetSmoothWidth(4);
    wipe.direction = SettingsTransitionWipe::LeftUp;
    const auto wipeCopy = wipe.Clone();
    EXPECT_EQ(dynamic_cast<const SettingsTransitionWipe&>(*wipeCopy).GetSmoothWidth(), 4);
    EXPECT_EQ(dynamic_cast<const SettingsTransitionWipe&>(*wipeCopy).GetDirection(), 4);
}

TEST(SettingsCompositionTest, RippleComparesEveryParameter)
{
    const SettingsTransitionRipple base;
    EXPECT_EQ(base.GetPoint(), RelativePoint(RelativePoint::Center));
    struct Case
    {
        const char* name;
        void (*change)(SettingsTransitionRipple&);
    };
    const Case cases[] = {
        {"amplitude", [](SettingsTransitionRipple& r) { r.SetAmplitude(r.GetAmplitude() + 1); }},
        {"amplitude mode", [](SettingsTransitionRipple& r) { r.SetAmpMode(48); }},
        {"period", [](SettingsTransitionRipple& r) { r.SetPeriod(7); }},
        {"wave count", [](SettingsTransitionRipple& r) { r.SetWaveCount(4); }},
        {"point", [](SettingsTransitionRipple& r) { r.SetPoint(RelativePoint::LeftBottom); }},
        {"mode", [](SettingsTransitionRipple& r) { r.SetMode(SettingsTransitionRipple::Warp); }},
    };
    for (const Case& c : cases) {
        SettingsTransitionRipple changed;
        c.change(changed);
        EXPECT_FALSE(changed.IsEqualTo(base)) << c.name;
        EXPECT_TRUE(changed.IsEqualTo(*changed.Clone())) << c.name;
    }
    EXPECT_THROW(base.IsEqualTo(SettingsTransitionCrossfade()), std::bad_cast);
}

TEST(SettingsCompositionTest, RelativePointCentersNameCornersAndMiddle)
{
    const struct
    {
        RelativePoint::Centers code;
        double x;
        double y;
    } cases[] = {
        {RelativePoint::RightBottom, 1.0, 1.0},
        {RelativePoint::LeftBottom, 0.0, 1.0},
        {RelativePoint::RightTop, 1.0, 0.0},
        {RelativePoint::LeftTop, 0.0, 0.0},
        {RelativePoint::Center, 0.5, 0.5},
        {static_cast<RelativePoint::Centers>(9), 0.5, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativePoint(c.code), RelativePoint(c.x, c.y)) << c.code;
}
