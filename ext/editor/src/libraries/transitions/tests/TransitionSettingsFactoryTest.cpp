#include "transitions/Records.h"
#include "transitions/SettingsFactory.h"

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Serialize/ObjectFactory.h"
#include "Timeline/AudioCrossfade.h"
#include "Transition/Details/SettingsMessages.h"

#include <libSettings/SettingsComposition.h>

#include <glog/logging.h>
#include <testsupport/LogLines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace Proc = Vorlix::Proc;
using Values = std::vector<long long>;
using Record = std::unique_ptr<Transition::Object>;

// Asks for a transition's settings, as the composition engine does, and keeps every answer.
class Requester : public PubSub::Subscriber<Transition::Details::SettingsNotification>,
                  public PubSub::Publisher<Transition::Details::SettingsRequest>
{
public:
    explicit Requester(Transition::Object* transition)
        : PubSub::Agent("TransitionSettingsFactoryTestRequester")
    {
        subscribe(transition);
        publish(Transition::Details::SettingsRequest(transition));
        // Answers to later requests for the same record are theirs.
        unsubscribe(transition);
    }
    void notify(Transition::Details::SettingsNotification const& message) override
    {
        answers.emplace_back(message.settings);
    }

    std::vector<std::unique_ptr<Proc::Settings>> answers;
};

long long thousandths(double value)
{
    return std::lround(value * 1000);
}

// Every parameter of a settings record, in its class's order.
template <class S>
std::pair<unsigned const, std::function<Values(Proc::Settings const&)>> reader(std::function<Values(S const&)> read)
{
    return {S::CLASS_ID, [read](Proc::Settings const& settings) { return read(dynamic_cast<S const&>(settings)); }};
}

Values valuesOf(Proc::Settings const& settings)
{
    using namespace Proc;
    static std::map<unsigned, std::function<Values(Settings const&)>> const readers {
        reader<SettingsTransitionKenBurns>([](auto const& s) {
            Values values {s.GetDirection(), s.GetFade(), s.GetZoom()};
            for (int i = 0; i < 8; ++i)
                values.push_back(thousandths(s.GetScale(i)));
            return values;
        }),
        reader<SettingsTransitionBlur>([](auto const& s) { return Values {s.GetBlurType()}; }),
        reader<SettingsTransitionOrigamiPleats>([](auto const& s) {
            return Values {s.GetDir(), s.GetNum()};
        }),
        reader<SettingsTransitionOrigamiFlips>([](auto const& s) { return Values {s.GetNum()}; }),
        reader<SettingsTransitionSmear>([](auto const& s) { return Values {s.GetDirection()}; }),
        reader<SettingsTransitionBarnDoor>([](auto const& s) { return Values {s.GetDirection()}; }),
        reader<SettingsTransitionCircle>([](auto const& s) {
            return Values {s.GetDirection(), thousandths(s.GetCenter().x), thousandths(s.GetCenter().y)};
        }),
        reader<SettingsTransitionSlidingDoor>([](auto const& s) { return Values {s.GetDirection()}; }),
        reader<SettingsTransitionSlide>([](auto const& s) { return Values {s.GetDirection()}; }),
        reader<SettingsTransitionRadial>([](auto const& s) { return Values {s.GetDirection()}; }),
        reader<SettingsTransitionWipe>([](auto const& s) {
            return Values {s.GetDirection(), s.GetSmoothWidth()};
        }),
        reader<SettingsTransitionMatrix>([](auto const& s) {
            return Values {s.GetBlockCount(), s.GetSmoothness()};
        }),
        reader<SettingsTransitionRipple>([](auto const& s) {
            return Values {s.GetAmplitude(), s.GetAmpMode(), s.GetPeriod(), s.GetWaveCount(),
                thousandths(s.GetPoint().x), thousandths(s.GetPoint().y), s.GetMode()};
        }),
        reader<SettingsTransitionSnake>([](auto const& s) {
            return Values {s.GetThickness(), s.GetSmoothness()};
        }),
        reader<SettingsTransitionZoom>([](auto const& s) { return Values {s.GetType()}; }),
        reader<SettingsTransitionScale>([](auto const& s) { return Values {s.GetType()}; }),
        reader<SettingsTransitionBlinds>([](auto const& s) { return Values {s.GetType()}; }),
        reader<SettingsTransitionPush>([](auto const& s) { return Values {s.GetDir()}; }),
        reader<SettingsTransitionLens>([](auto const& s) { return Values {s.GetType()}; }),
        reader<SettingsTransitionSpiral>([](auto const& s) { return Values {s.GetType()}; }),
        reader<SettingsTransitionDisintegrate>([](auto const& s) { return Values {s.GetNum()}; }),
        reader<SettingsTransitionShatter>([](auto const& s) {
            return Values {s.GetDir(), s.GetNum()};
        }),
        reader<SettingsTransitionRippleSmooth>([](auto const& s) {
            return Values {s.GetFreq(), s.GetAmpl()};
        }),
        reader<SettingsTransitionPinwheel>([](auto const& s) {
            return Values {s.GetNum(), s.GetAmpl(), s.GetFreq(), s.GetSmoothness()};
        }),
        reader<SettingsTransitionWaterbrush>([](auto const& s) {
            return Values {s.GetType(), s.GetAngle(), s.GetSize(), s.GetRough()};
        }),
        reader<SettingsTransitionRoll>([](auto const& s) {
            return Values {s.GetDir(), s.GetType(), s.GetSize()};
        }),
        reader<SettingsTransitionTwist>([](auto const& s) { return Values {s.GetType()}; }),
        reader<SettingsTransitionPageturn>([](auto const& s) {
            return Values {s.GetDir(), s.GetType()};
        }),
        reader<SettingsTransitionCross>([](auto const& s) { return Values {s.GetCross2()}; }),
        reader<SettingsTransitionPixels>([](auto const& s) { return Values {s.GetType()}; }),
        reader<SettingsTransitionSpin>([](auto const& s) { return Values {s.GetMode()}; }),
        reader<SettingsTransitionPuzzle>([](auto const& s) { return Values {s.GetMode()}; }),
    };
    auto it = readers.find(settings.GetClassId());
    return it == readers.end() ? Values() : it->second(settings);
}

template <class R> std::function<Record()> record(std::function<void(R&)> set = nullptr)
{
    return [set] {
        auto made = std::make_unique<R>();
        if (set)
            set(*made);
        return Record(std::move(made));
    };
}

// A plain transition that carries the type id of a kind.
std::function<Record()> plain(uint32_t id)
{
    return [id] {
        auto made = std::make_unique<Transition::Object>();
        made->id = id;
        return made;
    };
}

Values const unitScales {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};

Values kenBurns(long long direction, long long fade, long long zoom)
{
    Values values {direction, fade, zoom};
    values.insert(values.end(), unitScales.begin(), unitScales.end());
    return values;
}

} // namespace

TEST(TransitionSettingsFactory, AnswersEveryKindWithItsSettingsFilledFromTheRecord)
{
    using namespace Transition;
    using namespace Proc;
    SettingsFactory const factory;
    struct Case
    {
        char const* what;
        std::function<Record()> make;
        unsigned classId; // 0: no answer
        Values values;
    };
    Case const cases[] = {
        {"fade in, fade out", record<FadeInFadeOut>(), SettingsTransitionFadeInFadeOut::CLASS_ID, {}},
        {"crossfade", record<Crossfade>(), SettingsTransitionCrossfade::CLASS_ID, {}},
        {"pan and zoom", record<KenBurns>([](auto& r) { r.direction = 5, r.fade = 90, r.zoom = 50; }),
            SettingsTransitionKenBurns::CLASS_ID, kenBurns(5, 90, 50)},
        {"pan and zoom, direction 9", record<KenBurns>([](auto& r) { r.direction = 9, r.fade = -4, r.zoom = 700; }),
            SettingsTransitionKenBurns::CLASS_ID, kenBurns(0, -4, 700)},
        {"blur in and out", record<Blur>([](auto& r) { r.blurType = 2; }), SettingsTransitionBlur::CLASS_ID, {2}},
        {"blur type 9", record<Blur>([](auto& r) { r.blurType = 9; }), SettingsTransitionBlur::CLASS_ID, {0}},
        {"pleats", record<OrigamiPleats>([](auto& r) { r.direction = 1, r.num = 7; }),
            SettingsTransitionOrigamiPleats::CLASS_ID, {1, 7}},
        {"pleats, direction 2", record<OrigamiPleats>([](auto& r) { r.direction = 2, r.num = 0; }),
            SettingsTransitionOrigamiPleats::CLASS_ID, {0, 0}},
        {"valley", record<OrigamiValley>(), SettingsTransitionOrigamiValley::CLASS_ID, {}},
        {"flaps", record<OrigamiFlips>([](auto& r) { r.num = 5; }), SettingsTransitionOrigamiFlips::CLASS_ID, {5}},
        {"flaps with a direction", record<OrigamiFlips>([](auto& r) { r.num = 5, r.direction = 9; }),
            SettingsTransitionOrigamiFlips::CLASS_ID, {5}},
        {"smear right and down", record<Smear>([](auto& r) { r.direction = 6; }), SettingsTransitionSmear::CLASS_ID,
            {6}},
        {"smear, direction 8", record<Smear>([](auto& r) { r.direction = 8; }), SettingsTransitionSmear::CLASS_ID, {1}},
        {"barn door corners", record<BarnDoor>([](auto& r) { r.direction = 5; }), SettingsTransitionBarnDoor::CLASS_ID,
            {5}},
        {"barn door, direction 6", record<BarnDoor>([](auto& r) { r.direction = 6; }),
            SettingsTransitionBarnDoor::CLASS_ID, {0}},
        {"circle out", record<Circle>([](auto& r) { r.direction = 1; }), SettingsTransitionCircle::CLASS_ID,
            {1, 500, 500}},
        {"circle, direction 2", record<Circle>([](auto& r) { r.direction = 2; }), SettingsTransitionCircle::CLASS_ID,
            {0, 500, 500}},
        {"sliding door", record<SlidingDoor>([](auto& r) { r.direction = 1; }), SettingsTransitionSlidingDoor::CLASS_ID,
            {1}},
        {"sliding door, direction 2", record<SlidingDoor>([](auto& r) { r.direction = 2; }),
            SettingsTransitionSlidingDoor::CLASS_ID, {0}},
        {"slide", record<Slide>([](auto& r) { r.direction = 7; }), SettingsTransitionSlide::CLASS_ID, {7}},
        {"slide, direction -1", record<Slide>([](auto& r) { r.direction = -1; }), SettingsTransitionSlide::CLASS_ID,
            {0}},
        {"radial", record<Radial>([](auto& r) { r.direction = 1; }), SettingsTransitionRadial::CLASS_ID, {1}},
        {"radial, direction 2", record<Radial>([](auto& r) { r.direction = 2; }), SettingsTransitionRadial::CLASS_ID,
            {0}},
        {"directional crossfade", record<DirectCrossFade>(), SettingsTransitionWipe::CLASS_ID, {0, 4}},
        {"directional crossfade right and up", record<DirectCrossFade>([](auto& r) { r.direction = 6; }),
            SettingsTransitionWipe::CLASS_ID, {6, 4}},
        {"directional crossfade, direction 10",
            record<DirectCrossFade>([](auto& r) { r.direction = 10, r.smoothPart = -2; }),
            SettingsTransitionWipe::CLASS_ID, {3, -2}},
        {"wipe, direction 12", record<Wipe>([](auto& r) { r.direction = 12, r.smoothWidth = 3; }),
            SettingsTransitionWipe::CLASS_ID, {3, 3}},
        {"wipe corner", record<Wipe>([](auto& r) { r.direction = 9; }), SettingsTransitionWipe::CLASS_ID, {9, 0}},
        {"matrix", record<Matrix>([](auto& r) { r.blockCount = 15, r.smoothness = 3; }),
            SettingsTransitionMatrix::CLASS_ID, {15, 3}},
        {"ripple from the centre", record<Ripple>([](auto& r) {
             r.ampMode = 64, r.amplitude = 32, r.period = 7, r.waveCount = 2, r.center = 4, r.mode = 0;
         }),
            SettingsTransitionRipple::CLASS_ID, {32, 64, 7, 2, 500, 500, 0}},
        {"warp from the left, down", record<Ripple>([](auto& r) {
             r.ampMode = 48, r.amplitude = 48, r.period = 24, r.waveCount = 2, r.center = 1, r.mode = 1;
         }),
            SettingsTransitionRipple::CLASS_ID, {48, 48, 24, 2, 0, 1000, 1}},
        {"ripple, centre 5 and mode 2", record<Ripple>([](auto& r) { r.center = 5, r.mode = 2; }),
            SettingsTransitionRipple::CLASS_ID, {0, 0, 0, 0, 500, 500, 0}},
        {"snake", record<Snake>([](auto& r) { r.thickness = 4, r.smoothness = 6; }), SettingsTransitionSnake::CLASS_ID,
            {4, 6}},
        {"zoom in and out", record<Zoom>([](auto& r) { r.mode = 2; }), SettingsTransitionZoom::CLASS_ID, {2}},
        {"zoom, mode 3", record<Zoom>([](auto& r) { r.mode = 3; }), SettingsTransitionZoom::CLASS_ID, {0}},
        {"scale out", record<Scale>([](auto& r) { r.mode = 1; }), SettingsTransitionScale::CLASS_ID, {1}},
        {"scale, mode 2", record<Scale>([](auto& r) { r.mode = 2; }), SettingsTransitionScale::CLASS_ID, {0}},
        {"blinds", record<Blinds>(), SettingsTransitionBlinds::CLASS_ID, {0}},
        {"blinds, mode 1", record<Blinds>([](auto& r) { r.mode = 1; }), SettingsTransitionBlinds::CLASS_ID, {0}},
        {"push up", record<Push>([](auto& r) { r.mode = 3; }), SettingsTransitionPush::CLASS_ID, {3}},
        {"push, mode 4", record<Push>([](auto& r) { r.mode = 4; }), SettingsTransitionPush::CLASS_ID, {0}},
        {"lens from the centre", record<Lens>([](auto& r) { r.mode = 2; }), SettingsTransitionLens::CLASS_ID, {2}},
        {"lens, mode 3", record<Lens>([](auto& r) { r.mode = 3; }), SettingsTransitionLens::CLASS_ID, {0}},
        {"spiral left and up", record<Spiral>([](auto& r) { r.mode = 1; }), SettingsTransitionSpiral::CLASS_ID, {1}},
        {"spiral, mode -1", record<Spiral>([](auto& r) { r.mode = -1; }), SettingsTransitionSpiral::CLASS_ID, {0}},
        {"disintegrate", record<Disintegrate>([](auto& r) { r.size = 5; }), SettingsTransitionDisintegrate::CLASS_ID,
            {5}},
        {"disintegrate, size 0", record<Disintegrate>(), SettingsTransitionDisintegrate::CLASS_ID, {0}},
        {"shatter up", record<Shatter>([](auto& r) { r.size = 8, r.dir = 1; }), SettingsTransitionShatter::CLASS_ID,
            {1, 8}},
        {"shatter, direction 3", record<Shatter>([](auto& r) { r.size = 2, r.dir = 3; }),
            SettingsTransitionShatter::CLASS_ID, {1, 2}},
        {"smooth ripple", record<RippleSmooth>([](auto& r) { r.freq = -5, r.ampl = 0; }),
            SettingsTransitionRippleSmooth::CLASS_ID, {-5, 0}},
        {"pinwheel", record<Pinwheel>([](auto& r) { r.num = 13, r.freq = 50, r.ampl = 40, r.smooth = 100; }),
            SettingsTransitionPinwheel::CLASS_ID, {13, 40, 50, 100}},
        {"rough waterbrush", record<Waterbrush>([](auto& r) { r.angle = 45, r.size = 45, r.rough = 30, r.type = 1; }),
            SettingsTransitionWaterbrush::CLASS_ID, {1, 45, 45, 30}},
        {"waterbrush, type 2", record<Waterbrush>([](auto& r) { r.type = 2; }), SettingsTransitionWaterbrush::CLASS_ID,
            {0, 0, 10, 70}},
        {"thick unroll down", record<Roll>([](auto& r) { r.size = 18, r.dir = 3, r.type = 1; }),
            SettingsTransitionRoll::CLASS_ID, {3, 1, 18}},
        {"roll, direction 4 and type 2", record<Roll>([](auto& r) { r.size = -1, r.dir = 4, r.type = 2; }),
            SettingsTransitionRoll::CLASS_ID, {0, 0, -1}},
        {"twist up", record<Twist>([](auto& r) { r.type = 7; }), SettingsTransitionTwist::CLASS_ID, {7}},
        {"twist, type 8", record<Twist>([](auto& r) { r.type = 8; }), SettingsTransitionTwist::CLASS_ID, {0}},
        {"second page turn, right and up", record<Pageturn>([](auto& r) { r.dir = 1, r.type = 1; }),
            SettingsTransitionPageturn::CLASS_ID, {1, 1}},
        {"page turn, direction 4 and type 2", record<Pageturn>([](auto& r) { r.dir = 4, r.type = 2; }),
            SettingsTransitionPageturn::CLASS_ID, {0, 0}},
        {"second cross", record<Cross>([](auto& r) { r.cross2 = true; }), SettingsTransitionCross::CLASS_ID, {1}},
        {"first cross", record<Cross>(), SettingsTransitionCross::CLASS_ID, {0}},
        {"pieces", record<Pieces>(), SettingsTransitionPieces::CLASS_ID, {}},
        {"second pixels", record<Pixels>([](auto& r) { r.type = 1; }), SettingsTransitionPixels::CLASS_ID, {1}},
        {"pixels, type 2", record<Pixels>([](auto& r) { r.type = 2; }), SettingsTransitionPixels::CLASS_ID, {0}},
        {"flash", record<Flash>(), SettingsTransitionFlash::CLASS_ID, {}},
        {"spin out", record<Spin>([](auto& r) { r.mode = 1; }), SettingsTransitionSpin::CLASS_ID, {1}},
        {"spin, mode 2", record<Spin>([](auto& r) { r.mode = 2; }), SettingsTransitionSpin::CLASS_ID, {0}},
        {"cube", record<Cube>(), SettingsTransitionCube::CLASS_ID, {}},
        {"puzzle circle", record<Puzzle>([](auto& r) { r.mode = 3; }), SettingsTransitionPuzzle::CLASS_ID, {3}},
        {"puzzle, mode 4", record<Puzzle>([](auto& r) { r.mode = 4; }), SettingsTransitionPuzzle::CLASS_ID, {0}},
        {"mosaic", record<Mosaic>(), SettingsTransitionMosaic::CLASS_ID, {}},
        {"audio crossfade", record<AudioCrossfade>(), SettingsEffectAudioCrossfade::CLASS_ID, {}},
        // Kinds without parameters are known by their id alone.
        {"a plain transition with the crossfade's id", plain(Crossfade::ID), SettingsTransitionCrossfade::CLASS_ID, {}},
        {"a plain transition", plain(0), 0, {}},
        {"id 26", plain(26), 0, {}},
        {"id 30", plain(30), 0, {}},
        {"id 31", plain(31), 0, {}},
        {"id 42", plain(42), 0, {}},
        {"id 47", plain(47), 0, {}},
        {"id 54", plain(54), 0, {}},
        {"a ripple read with id 99", record<Ripple>([](auto& r) { r.id = 99; }), 0, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Record const transition = c.make();
        Requester const requester(transition.get());
        if (!c.classId) {
            EXPECT_TRUE(requester.answers.empty());
            continue;
        }
        ASSERT_EQ(requester.answers.size(), 1u);
        ASSERT_NE(requester.answers[0], nullptr);
        EXPECT_EQ(requester.answers[0]->GetClassId(), c.classId);
        EXPECT_EQ(valuesOf(*requester.answers[0]), c.values);
    }
}

TEST(TransitionSettingsFactory, ARecordWhoseTypeIdNamesAnotherClassGetsNoAnswerAndIsLogged)
{
    Transition::SettingsFactory const factory;
    struct Case
    {
        char const* what;
        std::function<Record()> make;
    };
    Case const cases[] = {
        {"a ripple with the wipe's id", record<Transition::Ripple>([](auto& r) { r.id = Transition::Wipe::ID; })},
        {"a blur with the pan and zoom's id",
            record<Transition::Blur>([](auto& r) { r.id = Transition::KenBurns::ID; })},
        {"a plain transition with the page turn's id", plain(Transition::Pageturn::ID)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Record const transition = c.make();
        Klipwerk::Test::LogLines const log;
        Requester const requester(transition.get());
        EXPECT_TRUE(requester.answers.empty());
        ASSERT_EQ(log.lines(google::GLOG_WARNING).size(), 1u);
        EXPECT_NE(log.lines(google::GLOG_WARNING)[0].find(transition->GetNameInArchive()), std::string::npos)
            << log.lines(google::GLOG_WARNING)[0];
    }
}

TEST(TransitionSettingsFactory, EveryRequestGetsARecordOfItsOwnAndOnlyTheRippleCompares)
{
    Transition::SettingsFactory const factory;
    Transition::Ripple ripple;
    ripple.waveCount = 3;
    Requester const first(&ripple);
    Requester const second(&ripple);
    ASSERT_EQ(first.answers.size(), 1u);
    ASSERT_EQ(second.answers.size(), 1u);
    EXPECT_NE(first.answers[0].get(), second.answers[0].get());
    EXPECT_TRUE(first.answers[0]->IsEqualTo(*second.answers[0]));
    EXPECT_TRUE(first.answers[0]->IsEqualTo(*first.answers[0]->Clone()));

    // Every other kind, answered by its own record class.
    for (uint32_t id = 1; id <= 53; ++id) {
        if (id == Transition::Ripple::ID)
            continue;
        std::unique_ptr<Serialize::ISerializable> made;
        for (char const* name : {"Transition::FadeInFadeOut", "Transition::Crossfade", "Transition::KenBurns",
                 "Transition::Blur", "Transition::OrigamiPleats", "Transition::OrigamiValley",
                 "Transition::OrigamiFlips", "Transition::Smear", "Transition::BarnDoor", "Transition::Circle",
                 "Transition::Cube", "Transition::SlidingDoor", "Transition::Slide", "Transition::Radial",
                 "Transition::DirectCrossFade", "Transition::Wipe", "Transition::Matrix", "Transition::Snake",
                 "Transition::Zoom", "Transition::Scale", "Transition::Blinds", "Transition::Push", "Transition::Lens",
                 "Transition::Spiral", "Transition::Disintegrate", "Transition::Shatter", "Transition::RippleSmooth",
                 "Transition::Pinwheel", "Transition::Pixels", "Transition::Roll", "Transition::Twist",
                 "Transition::Waterbrush", "Transition::Pageturn", "Transition::Cross", "Transition::Pieces",
                 "Transition::Flash", "Transition::Spin", "Transition::Puzzle", "Transition::Mosaic"}) {
            made.reset(Serialize::ObjectFactory().CreateObject(name));
            if (dynamic_cast<Transition::Object&>(*made).id == id)
                break;
            made.reset();
        }
        std::unique_ptr<Transition::Object> plainRecord;
        Transition::Object* transition = made ? dynamic_cast<Transition::Object*>(made.get()) : nullptr;
        if (id == Transition::AudioCrossfade::ID) {
            plainRecord = std::make_unique<Transition::AudioCrossfade>();
            transition = plainRecord.get();
        }
        if (!transition)
            continue;
        SCOPED_TRACE(id);
        Requester const requester(transition);
        ASSERT_EQ(requester.answers.size(), 1u);
        Proc::Settings const& settings = *requester.answers[0];
        std::string const expected
            = "Not implemented comparison for settings CLASS_ID=" + std::to_string(settings.GetClassId());
        try {
            settings.IsEqualTo(*settings.Clone());
            ADD_FAILURE() << "compared";
        } catch (std::logic_error const& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
}
