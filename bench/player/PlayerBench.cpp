#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include <playertest/FakeRenderers.h>
#include <playertest/SyntheticStreams.h>
#include <rtengine/PlayerClock.h>
#include <rtengine/PlayerCoreImpl.h>

using namespace Vorlix;
using namespace Vorlix::Player;
using namespace Klipwerk::Test;

namespace {

double cpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Plays 10 s of a 60 fps 1080p picture with 48 kHz stereo audio through fake renderers; the audio
// output's position is the clock, as with a real device.
void PlaySixtyFpsWithAudio(benchmark::State& state)
{
    const int frames = 600;
    for (auto _ : state) {
        VideoSpec spec;
        spec.fpsNum = 60;
        spec.frameCount = frames;
        spec.width = 1920;
        spec.height = 1080;
        RefPtr<SyntheticVideoStream> picture(new SyntheticVideoStream(spec));
        AudioSpec sound;
        sound.duration = picture->GetDuration();
        RefPtr<SyntheticAudioStream> audioStream(new SyntheticAudioStream(sound));

        RefPtr<PlayerCoreImpl> core(new PlayerCoreImpl());
        RefPtr<FakeVideoRenderer> video(new FakeVideoRenderer());
        RefPtr<FakeAudioRenderer> audio(new FakeAudioRenderer(true, true));
        StatusRecorder recorder;
        core->GetEventSender()->RegisterEventHandler(&recorder);
        core->SetRenderer(RefPtr<IVideoRenderer>(video));
        core->SetRenderer(RefPtr<IAudioRenderer>(audio));
        core->SetBufferSize(13); // what the control asks for at 1920x1080
        core->SetStreamsSync(picture, audioStream);
        core->SetPositionSync(0);
        video->waitFor([](const auto& shown) { return !shown.empty(); });
        const std::size_t before = video->shownCount();

        const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const long long wallStart = timeGetTime();
        core->StartSync();
        recorder.waitForStatus(IPlayerControl::StatusEndOfStream, std::chrono::seconds(30));
        const long long wallEnd = timeGetTime();
        const double cpuUsed = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        const double mainUsed = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;

        audio->shutdown();
        // The engine's own threads: everything but the fake output's pulling thread and this one.
        const double engineUsed = std::max(0.0, cpuUsed - audio->pullCpuSeconds() - mainUsed);
        core->Deinitialize();
        core->GetEventSender()->UnregisterEventHandler(&recorder);

        // Ideal presentation, the due time: the moment the audio clock reaches the frame's time stamp.
        const long long clockOrigin = audio->startClock() - audio->startingPosition();
        const long long frameUs = picture->GetDuration() / frames;
        std::vector<double> deviationsMs;
        std::vector<double> latenessMs;
        long long previous = -1;
        std::size_t presented = 0;
        std::size_t skipped = 0;
        std::size_t repeated = 0;
        const auto shown = video->shown();
        const long long last = shown.empty() ? -1 : shown.back().timeStamp;
        for (std::size_t i = before; i < shown.size(); ++i) {
            if (shown[i].timeStamp < 0)
                continue;
            if (shown[i].timeStamp == previous) {
                // The last frame stays on screen while the sound goes on; any other frame shown again is a repeat.
                if (shown[i].timeStamp != last)
                    ++repeated;
                continue;
            }
            if (previous >= 0 && shown[i].timeStamp - previous > frameUs + frameUs / 2)
                skipped += static_cast<std::size_t>((shown[i].timeStamp - previous + frameUs / 2) / frameUs) - 1;
            previous = shown[i].timeStamp;
            ++presented;
            const double late = static_cast<double>(shown[i].clock - clockOrigin - shown[i].timeStamp) / 1000.0;
            deviationsMs.push_back(std::fabs(late));
            latenessMs.push_back(late);
        }
        std::sort(deviationsMs.begin(), deviationsMs.end());
        std::sort(latenessMs.begin(), latenessMs.end());
        const double p99 = deviationsMs.empty() ? 0.0 : deviationsMs[(deviationsMs.size() * 99) / 100];
        const double worst = deviationsMs.empty() ? 0.0 : deviationsMs.back();
        const double lateP99 = latenessMs.empty() ? 0.0 : latenessMs[(latenessMs.size() * 99) / 100];
        const double lateP50 = latenessMs.empty() ? 0.0 : latenessMs[latenessMs.size() / 2];
        const double wallSeconds = static_cast<double>(wallEnd - wallStart) / 1e6;

        state.counters["frames_presented"] = static_cast<double>(presented);
        state.counters["engine_cpu_us_per_frame"] = presented ? engineUsed * 1e6 / presented : 0.0;
        state.counters["engine_cpu_pct_of_core"] = wallSeconds > 0 ? 100.0 * engineUsed / wallSeconds : 0.0;
        state.counters["process_cpu_pct_of_core"] = wallSeconds > 0 ? 100.0 * cpuUsed / wallSeconds : 0.0;
        state.counters["frames_skipped"] = static_cast<double>(skipped);
        state.counters["frames_repeated"] = static_cast<double>(repeated);
        state.counters["late_p50_ms"] = lateP50;
        state.counters["late_p99_ms"] = lateP99;
        state.counters["jitter_p99_ms"] = p99;
        state.counters["jitter_max_ms"] = worst;
        state.counters["media_s"] = static_cast<double>(picture->GetDuration()) / 1e6;
        state.counters["wall_s"] = wallSeconds;
    }
}

BENCHMARK(PlaySixtyFpsWithAudio)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
