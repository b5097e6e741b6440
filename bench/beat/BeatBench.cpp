// Beat analysis of 10 minutes of 44.1 kHz music-like audio: speed as a multiple of real time and
// peak memory. The analysis runs on one worker thread.
#include <BeatDetection/Analyzer.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <audiofilters/MemoryAudioStream.h>
#include <mediahub/CoreManager.h>

using namespace Vorlix;

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 600.0;

// Kick-like bursts on a 120 BPM grid, hats between them, over low noise.
std::vector<float> music()
{
    std::vector<float> out(static_cast<std::size_t>(kSeconds * kRate));
    std::mt19937 rng(5);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double sinceBeat = std::fmod(t, 0.5);
        const double sinceHat = std::fmod(t + 0.25, 0.5);
        double s = 0.7 * std::sin(2 * M_PI * 60.0 * sinceBeat) * std::exp(-sinceBeat * 25.0);
        s += 0.15 * noise(rng) / 0.02 * std::exp(-sinceHat * 80.0);
        out[i] = static_cast<float>(s + noise(rng));
    }
    return out;
}

long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

RefPtr<Proc::IStreamAudio> stream(const std::vector<float>& samples, bool stereoFloat)
{
    std::vector<std::uint8_t> bytes;
    if (stereoFloat) {
        bytes.resize(samples.size() * 2 * sizeof(float));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            std::memcpy(&bytes[(2 * i) * sizeof(float)], &samples[i], sizeof(float));
            std::memcpy(&bytes[(2 * i + 1) * sizeof(float)], &samples[i], sizeof(float));
        }
        return new Proc::MemoryAudioStream(
            Conf::SampleInfo(Conf::SampleFormatFloat, kRate, Conf::ChannelLayoutStereo), std::move(bytes), 1024);
    }
    bytes.resize(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v = static_cast<std::int16_t>(std::lround(std::max(-1.0f, std::min(1.0f, samples[i])) * 32767.0f));
        std::memcpy(&bytes[2 * i], &v, 2);
    }
    return new Proc::MemoryAudioStream(
        Conf::SampleInfo(Conf::SampleFormatS16, kRate, Conf::ChannelLayoutMono), std::move(bytes), 1024);
}

void analyse(benchmark::State& state, bool stereoFloat)
{
    static const std::vector<float> samples = music();
    RefPtr<Proc::IStreamAudio> input = stream(samples, stereoFloat);
    const long rssBefore = peakRssKb();
    std::size_t beats = 0;
    for (auto _ : state) {
        RefPtr<Proc::BeatDetection::Analyzer> analyzer(
            new Proc::BeatDetection::Analyzer(input, Core::CoreManager::Instance().GetFilterFactory()));
        analyzer->Start();
        beats = analyzer->Beats().size();
    }
    state.counters["x_realtime"]
        = benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["beats"] = static_cast<double>(beats);
    state.counters["peak_rss_MB"] = peakRssKb() / 1024.0;
    state.counters["analysis_peak_MB"] = (peakRssKb() - rssBefore) / 1024.0;
}

} // namespace

BENCHMARK_CAPTURE(analyse, mono_s16, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(analyse, stereo_float, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
