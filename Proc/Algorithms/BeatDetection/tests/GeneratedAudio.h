#pragma once

#include <cstdint>
#include <vector>

#include <audiofilters/MemoryAudioStream.h>

namespace BeatTest {

// Mono signal in [-1, 1] at a sample rate, with the beat times (seconds) it was built with.
struct Track
{
    int rate = 44100;
    std::vector<double> samples;
    std::vector<double> beats;
};

// 5 ms clicks of a 1 kHz tone every 60/bpm seconds from `firstBeat` on.
Track clickTrack(int rate, double bpm, double seconds, double firstBeat = 1.0);

// Kick on every beat, snare on beats 2 and 4, closed hi-hat on every half beat; the reference is the
// beat (kick and snare) grid.
Track drumPattern(int rate, double bpm, double seconds, double firstBeat = 1.0);

// Adds white noise of the given RMS level (deterministic seed).
void addNoise(Track& track, double rms, unsigned seed = 7);

// 16-bit little-endian interleaved bytes, the mono signal copied to every channel.
std::vector<std::uint8_t> toPcm16(const std::vector<double>& samples, int channels);

// An audio stream over the track, read in blocks of `samplesPerBlock` frames.
Vorlix::RefPtr<Vorlix::Proc::MemoryAudioStream> makeStream(
    const Track& track, int channels = 1, unsigned samplesPerBlock = 4096);

// F-measure of detected against reference times (seconds), each reference matched at most once
// within +-tolerance.
double fMeasure(const std::vector<double>& reference, const std::vector<double>& detected, double tolerance = 0.07);

} // namespace BeatTest
