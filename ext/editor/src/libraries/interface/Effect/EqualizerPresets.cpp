#include "Effect/AudioEqualizer.h"

#include <array>
#include <cstddef>

namespace Effect {

namespace {

constexpr std::size_t kBands = 10;
constexpr std::size_t kPresets = 24;

constexpr std::array<int32_t, kBands> kFrequencies {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

// Gains in decibels by band, one row per preset in the order of AudioEqualizer::Preset.
constexpr double kGains[kPresets][kBands] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // Custom
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // Flat
    {0, 0, 0, 3.5, 0, 0, 5, 0, 0, 0}, // VoiceEnhance
    {0.75, 3.75, 7, 4.5, 3.75, 2.5, 5, 7, 8.5, 5.5}, // MusicEnhance
    {6, 4, 0, 0, -2, 0, -1, -5, 5, 1}, // Loudness
    {-20, -7.4, -4.5, 0, -1.2, 0, 0, -1, -0.5, -5}, // HumReduction
    {5, 4, 3, 2, 1, 0, 0, 0, 0, 0}, // BassBoost
    {-5, -4, -3, -2, -1, 0, 0, 0, 0, 0}, // BassReduce
    {0, 0, 0, 0, 0, 1, 2, 3, 4, 5}, // TrebleBoost
    {0, 0, 0, 0, 0, -1, -2, -3, -4, -5}, // TrebleReduce
    {5, 4, 3.5, 1, 2, 2, 3.5, 4, 3.5, 2}, // Acoustic
    {4.5, 3.5, 3, 2.5, -1.5, -1.5, 0, 2.5, 3, 4}, // Classical
    {3.5, 6.5, 4.75, 0, 1.5, 4, 4.75, 4.5, 4, 0}, // Dance
    {4.5, 3.5, 1.5, 0.5, 3, 2.75, 1.5, -2, -4, -4.5}, // Deep
    {4, 3.5, 1.25, 0, -2, 2.75, 1, 1.25, 4, 4.75}, // Electronic
    {4.75, 4, 1.5, 3, -1.2, -1.2, 1.5, -1, 1.75, 3}, // HipHop
    {4, 3, 1.5, 1.75, -1.5, -1.5, 0, 1.5, 3, 4}, // Jazz
    {4.5, 3, 0, 0, -1.5, -1.5, -1.5, 0, 3, 4.5}, // Latin
    {-3, -1.5, -1, 1.5, 4, 2, 0, -1.5, 1.75, 1}, // Lounge
    {3, 1.75, 0, 2, 3, 1.5, 3.25, 4.5, 2.75, 3.25}, // Piano
    {-1.5, -1.2, 0, 1.75, 4, 4, 1.75, 0, -1.2, -1.5}, // Pop
    {2.75, 7, 5.2, 1.5, -2, -1.5, 1.75, 2.25, 2.5, 4}, // RNB
    {4.75, 4, 3, 1.5, -0.5, -2, 0.5, 2, 3.5, 4.5}, // Rock
    {5, 4.25, 3.5, 2.75, 1.25, 0, -1.5, -2.7, -3.5, -4.5}, // SmallSpeakers
};

} // namespace

AudioEqualizer AudioEqualizer::makePreset(Preset preset)
{
    AudioEqualizer equalizer;
    // Compared as unsigned, so that negative values fall outside the table too.
    auto const row = static_cast<uint32_t>(preset);
    if (row < kPresets) {
        for (std::size_t band = 0; band < kBands; ++band)
            equalizer.multiband.emplace_back(kFrequencies[band], kGains[row][band]);
    }
    equalizer.preset = preset;
    return equalizer;
}

} // namespace Effect
