#include "effects/AudioRecords.h"

#include "Effect/AudioEqualizer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using Effect::AudioEqualizer;
using Effect::AudioReverberation;

std::vector<int32_t> frequencies(AudioEqualizer const& equalizer)
{
    std::vector<int32_t> result;
    for (AudioEqualizer::BandEq const& band : equalizer.multiband)
        result.push_back(band.centralFrequency);
    return result;
}

std::vector<double> gains(AudioEqualizer const& equalizer)
{
    std::vector<double> result;
    for (AudioEqualizer::BandEq const& band : equalizer.multiband)
        result.push_back(band.gain);
    return result;
}

Serialize::ObjectId objectId(Serialize::ISerializable const& record)
{
    return record.id;
}

TEST(EqualizerPresets, EveryListedPresetHasTenBandsFrom31HzTo16kHz)
{
    std::vector<int32_t> const expected {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    for (int32_t value = AudioEqualizer::Custom; value <= AudioEqualizer::SmallSpeakers; ++value) {
        SCOPED_TRACE(value);
        AudioEqualizer const equalizer = AudioEqualizer::makePreset(static_cast<AudioEqualizer::Preset>(value));
        EXPECT_EQ(frequencies(equalizer), expected);
        EXPECT_EQ(equalizer.preset, value);
        EXPECT_EQ(equalizer.id, 62u);
        EXPECT_EQ(equalizer.tag, "effect_audioequalizer");
    }
}

TEST(EqualizerPresets, GainsFollowThePresetAndValuesOutsideTheListGiveNoBands)
{
    std::vector<double> const zero(10, 0.0);
    struct Case
    {
        int32_t preset;
        std::vector<double> gains; // empty: no bands
    } const cases[] = {
        {AudioEqualizer::Custom, zero},
        {AudioEqualizer::Flat, zero},
        {AudioEqualizer::VoiceEnhance, {0, 0, 0, 3.5, 0, 0, 5, 0, 0, 0}},
        {AudioEqualizer::HumReduction, {-20, -7.4, -4.5, 0, -1.2, 0, 0, -1, -0.5, -5}},
        {AudioEqualizer::HipHop, {4.75, 4, 1.5, 3, -1.2, -1.2, 1.5, -1, 1.75, 3}},
        {AudioEqualizer::SmallSpeakers, {5, 4.25, 3.5, 2.75, 1.25, 0, -1.5, -2.7, -3.5, -4.5}},
        {24, {}},
        {-1, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.preset);
        AudioEqualizer const equalizer = AudioEqualizer::makePreset(static_cast<AudioEqualizer::Preset>(c.preset));
        EXPECT_EQ(gains(equalizer), c.gains);
        EXPECT_EQ(equalizer.preset, c.preset) << "the value is kept whatever it is";
    }
}

TEST(EqualizerPresets, EachCallMakesNewRecordsWithTheSameGains)
{
    AudioEqualizer const first = AudioEqualizer::makePreset(AudioEqualizer::Rock);
    AudioEqualizer const second = AudioEqualizer::makePreset(AudioEqualizer::Rock);
    EXPECT_EQ(gains(first), gains(second));
    std::set<Serialize::ObjectId> ids {objectId(first), objectId(second)};
    for (AudioEqualizer const* equalizer : {&first, &second})
        for (AudioEqualizer::BandEq const& band : equalizer->multiband)
            ids.insert(objectId(band));
    EXPECT_EQ(ids.size(), 22u) << "the records and their 20 bands all have ids of their own";
}

TEST(ReverberationPresets, PresetReplacesGainsAndVoices)
{
    struct Voice
    {
        int32_t delay;
        double decay, speed, depth;
        bool operator==(Voice const& other) const
        {
            return delay == other.delay && decay == other.decay && speed == other.speed && depth == other.depth;
        }
    };
    std::vector<Voice> const standard {{100, 0.4, 0.25, 2}};
    struct Case
    {
        int32_t preset;
        std::vector<Voice> voices;
    } const cases[] = {
        {0, standard},
        {1, {{100, 0.4, 0.25, 1.5}, {150, 0.4, 0.25, 2.5}}},
        {2, {{100, 0.3, 0.3, 1.3}, {130, 0.4, 0.25, 2}, {170, 0.32, 0.4, 2.3}}},
        {3,
            {{30, 0.2, 0.2, 1.2}, {60, 0.3, 0.25, 1.5}, {90, 0.4, 0.35, 1.8}, {120, 0.5, 0.3, 2},
                {150, 0.6, 0.4, 2.5}}},
        {4, standard},
        {-1, standard},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.preset);
        AudioReverberation reverberation;
        reverberation.gainIn = 0.9;
        reverberation.gainOut = 0.1;
        reverberation.voices
            = {AudioReverberation::Voice(10, 0.1, 0.1, 0.1), AudioReverberation::Voice(20, 0.2, 0.2, 0.2)};
        std::set<Serialize::ObjectId> ids;
        for (AudioReverberation::Voice const& voice : reverberation.voices)
            ids.insert(objectId(voice));

        reverberation.makePreset(c.preset);
        EXPECT_EQ(reverberation.gainIn, 0.6);
        EXPECT_EQ(reverberation.gainOut, 0.4);
        std::vector<Voice> voices;
        for (AudioReverberation::Voice const& voice : reverberation.voices) {
            voices.push_back({voice.delay, voice.decay, voice.speed, voice.depth});
            EXPECT_TRUE(ids.insert(objectId(voice)).second) << "each voice is a new object";
        }
        EXPECT_TRUE(voices == c.voices) << "voices: " << voices.size();
    }
}

} // namespace
