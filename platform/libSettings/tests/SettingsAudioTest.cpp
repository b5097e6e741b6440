#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include <libSettings/SettingsAudio.h>

using namespace Vorlix::Proc;

namespace {

SettingsAudioEcho echo(std::initializer_list<SettingsAudioEcho::Echo> echos, double in = 1.0, double out = 1.0)
{
    SettingsAudioEcho record;
    for (const auto& e : echos)
        record.AddEcho(e.delay, e.decay);
    record.SetGainIn(in);
    record.SetGainOut(out);
    return record;
}

SettingsAudioEqualizer bands(std::initializer_list<SettingsAudioEqualizer::BandEq> list)
{
    SettingsAudioEqualizer record;
    for (const auto& band : list)
        record.AddBand(band.frequency, band.gain);
    return record;
}

} // namespace

TEST(SettingsAudioTest, EchoesCompareElementByElementWithinATolerance)
{
    const SettingsAudioEcho base = echo({{300, 0.5}, {600, 0.2}});
    struct Case
    {
        const char* what;
        SettingsAudioEcho other;
        bool equal;
    } const cases[] = {
        {"same", echo({{300, 0.5}, {600, 0.2}}), true},
        {"decay off by less than a thousandth", echo({{300, 0.5004}, {600, 0.2}}), true},
        {"gain out off by less than a thousandth", echo({{300, 0.5}, {600, 0.2}}, 1.0, 0.9995), true},
        {"delay off by one millisecond", echo({{301, 0.5}, {600, 0.2}}), false},
        {"decay off by more", echo({{300, 0.5}, {600, 0.21}}), false},
        {"gain in off", echo({{300, 0.5}, {600, 0.2}}, 0.9), false},
        {"an echo fewer", echo({{300, 0.5}}), false},
        {"same echoes swapped", echo({{600, 0.2}, {300, 0.5}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.IsEqualTo(c.other), c.equal) << c.what;
        EXPECT_EQ(c.other.IsEqualTo(base), c.equal) << c.what;
    }
    EXPECT_TRUE(SettingsAudioEcho().IsEqualTo(SettingsAudioEcho()));
}

TEST(SettingsAudioTest, EqualizersCompareBandByBand)
{
    const SettingsAudioEqualizer base = bands({{32, -20}, {1024, 6}, {16384, -20}});
    struct Case
    {
        const char* what;
        SettingsAudioEqualizer other;
        bool equal;
    } const cases[] = {
        {"same", bands({{32, -20}, {1024, 6}, {16384, -20}}), true},
        {"gain within a thousandth", bands({{32, -20.0009}, {1024, 6}, {16384, -20}}), true},
        {"gain beyond", bands({{32, -20.01}, {1024, 6}, {16384, -20}}), false},
        {"frequency", bands({{32, -20}, {1000, 6}, {16384, -20}}), false},
        {"shorter", bands({{32, -20}, {1024, 6}}), false},
        {"empty", SettingsAudioEqualizer(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base.IsEqualTo(c.other), c.equal) << c.what;
}

TEST(SettingsAudioTest, NoiseSuppressionComparesItsLevelExactly)
{
    EXPECT_TRUE(SettingsAudioNoiseSuppress(-29).IsEqualTo(SettingsAudioNoiseSuppress(-29)));
    EXPECT_FALSE(SettingsAudioNoiseSuppress(-29).IsEqualTo(SettingsAudioNoiseSuppress(-30)));
}

TEST(SettingsAudioTest, ComparingWithAnotherClassFails)
{
    EXPECT_THROW(SettingsAudioEcho().IsEqualTo(SettingsAudioEqualizer()), std::bad_cast);
    EXPECT_THROW(SettingsAudioEqualizer().IsEqualTo(SettingsAudioNoiseSuppress()), std::bad_cast);
    EXPECT_THROW(SettingsAudioNoiseSuppress().IsEqualTo(SettingsAudioEcho()), std::bad_cast);
}

TEST(SettingsAudioTest, RecordsWithoutAComparisonSayCannotCompare)
{
    const SettingsAudioRadio radio;
    const SettingsAudioReverberation reverberation;
    const SettingsAudioPitch pitch;
    const SettingsAudioRobot robot;
    for (const Settings* record : {static_cast<const Settings*>(&radio), static_cast<const Settings*>(&reverberation),
             static_cast<const Settings*>(&pitch), static_cast<const Settings*>(&robot)}) {
        EXPECT_THROW(record->IsEqualTo(*record), std::logic_error) << record->GetClassId();
    }
}

TEST(SettingsAudioTest, ClonesKeepClassAndEveryValue)
{
    SettingsAudioRadio radio;
    EXPECT_EQ(radio.GetCrackle(), 8);
    EXPECT_DOUBLE_EQ(radio.GetNoise(), 0.05);
    radio.GetEqualizer().AddBand(512, 6);
    radio.SetCrackle(3);
    radio.SetNoise(0.1);
    std::unique_ptr<Settings> copy = radio.Clone();
    ASSERT_EQ(copy->GetClassId(), SettingsAudioRadio::CLASS_ID);
    const auto& radioCopy = dynamic_cast<const SettingsAudioRadio&>(*copy);
    EXPECT_TRUE(radioCopy.GetEqualizer().IsEqualTo(radio.GetEqualizer()));
    EXPECT_EQ(radioCopy.GetCrackle(), 3);
    EXPECT_DOUBLE_EQ(radioCopy.GetNoise(), 0.1);

    SettingsAudioReverberation chorus;
    EXPECT_DOUBLE_EQ(chorus.GetGainIn(), 1.0);
    EXPECT_DOUBLE_EQ(chorus.GetGainOut(), 1.0);
    chorus.AddVoice(40, 0.4, 0.25, 2);
    chorus.SetGainIn(0.7);
    copy = chorus.Clone();
    const auto& chorusCopy = dynamic_cast<const SettingsAudioReverberation&>(*copy);
    ASSERT_EQ(chorusCopy.GetVoices().size(), 1u);
    EXPECT_EQ(chorusCopy.GetVoices()[0].delay, 40);
    EXPECT_DOUBLE_EQ(chorusCopy.GetVoices()[0].depth, 2);
    EXPECT_DOUBLE_EQ(chorusCopy.GetGainIn(), 0.7);

    SettingsAudioRobot robot;
    robot.SetLevel(0.5);
    robot.SetPitch(1.2);
    copy = robot.Clone();
    EXPECT_DOUBLE_EQ(dynamic_cast<const SettingsAudioRobot&>(*copy).GetPitch(), 1.2);
    EXPECT_DOUBLE_EQ(dynamic_cast<const SettingsAudioRobot&>(*copy).GetLevel(), 0.5);

    copy = echo({{300, 0.5}}, 0.8, 0.9).Clone();
    EXPECT_TRUE(copy->IsEqualTo(echo({{300, 0.5}}, 0.8, 0.9)));
    EXPECT_DOUBLE_EQ(dynamic_cast<const SettingsAudioPitch&>(*SettingsAudioPitch(0.8).Clone()).GetPitch(), 0.8);
}

TEST(SettingsAudioTest, ClassIdsAreDistinct)
{
    const unsigned ids[] = {SettingsAudioEqualizer::CLASS_ID, SettingsAudioRadio::CLASS_ID, SettingsAudioEcho::CLASS_ID,
        SettingsAudioReverberation::CLASS_ID, SettingsAudioPitch::CLASS_ID, SettingsAudioRobot::CLASS_ID,
        SettingsAudioNoiseSuppress::CLASS_ID};
    for (std::size_t i = 0; i < std::size(ids); ++i)
        for (std::size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_NE(ids[i], ids[j]);
}
