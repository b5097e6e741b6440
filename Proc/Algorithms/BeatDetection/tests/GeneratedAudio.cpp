#include "GeneratedAudio.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <formatconf/SampleInfo.h>

namespace BeatTest {

namespace {

void addBurst(std::vector<double>& out, int rate, double at, double seconds, double gain,
    double (*shape)(double t, double phase, std::mt19937& rng), std::mt19937& rng)
{
    const auto start = static_cast<long long>(std::llround(at * rate));
    const auto length = static_cast<long long>(seconds * rate);
    for (long long i = 0; i < length && start + i < static_cast<long long>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[start + i] += gain * shape(t, t / seconds, rng);
    }
}

double click(double t, double, std::mt19937&)
{
    return std::sin(2.0 * M_PI * 1000.0 * t);
}

double kick(double t, double phase, std::mt19937&)
{
    // Falling pitch from 150 to 50 Hz with a fast decay.
    const double f = 50.0 + 100.0 * std::exp(-t * 30.0);
    return std::sin(2.0 * M_PI * f * t) * std::exp(-phase * 5.0);
}

double snare(double t, double phase, std::mt19937& rng)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    return (0.6 * noise(rng) + 0.4 * std::sin(2.0 * M_PI * 190.0 * t)) * std::exp(-phase * 6.0);
}

double hihat(double, double phase, std::mt19937& rng)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    return noise(rng) * std::exp(-phase * 8.0);
}

} // namespace

Track clickTrack(int rate, double bpm, double seconds, double firstBeat)
{
    Track track;
    track.rate = rate;
    track.samples.assign(static_cast<std::size_t>(seconds * rate), 0.0);
    std::mt19937 rng(1);
    const double period = 60.0 / bpm;
    for (double t = firstBeat; t < seconds - 0.05; t += period) {
        addBurst(track.samples, rate, t, 0.005, 0.8, &click, rng);
        track.beats.push_back(t);
    }
    return track;
}

Track drumPattern(int rate, double bpm, double seconds, double firstBeat)
{
    Track track;
    track.rate = rate;
    track.samples.assign(static_cast<std::size_t>(seconds * rate), 0.0);
    std::mt19937 rng(3);
    const double period = 60.0 / bpm;
    int beat = 0;
    for (double t = firstBeat; t < seconds - 0.2; t += period, ++beat) {
        addBurst(track.samples, rate, t, 0.15, 0.7, &kick, rng);
        if (beat % 2 == 1)
            addBurst(track.samples, rate, t, 0.12, 0.45, &snare, rng);
        addBurst(track.samples, rate, t, 0.03, 0.12, &hihat, rng);
        addBurst(track.samples, rate, t + period / 2, 0.03, 0.12, &hihat, rng);
        track.beats.push_back(t);
    }
    for (double& s : track.samples)
        s = std::clamp(s, -1.0, 1.0);
    return track;
}

void addNoise(Track& track, double rms, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, rms);
    for (double& s : track.samples)
        s = std::clamp(s + noise(rng), -1.0, 1.0);
}

std::vector<std::uint8_t> toPcm16(const std::vector<double>& samples, int channels)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2 * channels);
    for (double s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        for (int c = 0; c < channels; ++c) {
            bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
    }
    return bytes;
}

Vorlix::RefPtr<Vorlix::Proc::MemoryAudioStream> makeStream(const Track& track, int channels, unsigned samplesPerBlock)
{
    const Vorlix::Conf::SampleInfo info(Vorlix::Conf::SampleFormatS16, track.rate,
        channels == 1 ? Vorlix::Conf::ChannelLayoutMono : Vorlix::Conf::ChannelLayoutStereo);
    return new Vorlix::Proc::MemoryAudioStream(info, toPcm16(track.samples, channels), samplesPerBlock);
}

double fMeasure(const std::vector<double>& reference, const std::vector<double>& detected, double tolerance)
{
    if (reference.empty() && detected.empty())
        return 1.0;
    if (reference.empty() || detected.empty())
        return 0.0;
    // Both lists are sorted; greedy matching in time order is optimal for a fixed window.
    std::vector<double> ref = reference, det = detected;
    std::sort(ref.begin(), ref.end());
    std::sort(det.begin(), det.end());
    std::size_t matched = 0, i = 0, j = 0;
    while (i < ref.size() && j < det.size()) {
        if (det[j] < ref[i] - tolerance) {
            ++j;
        } else if (det[j] > ref[i] + tolerance) {
            ++i;
        } else {
            ++matched;
            ++i;
            ++j;
        }
    }
    const double precision = static_cast<double>(matched) / det.size();
    const double recall = static_cast<double>(matched) / ref.size();
    return precision + recall == 0.0 ? 0.0 : 2.0 * precision * recall / (precision + recall);
}

} // namespace BeatTest
