// The voice effects over 10 minutes of 48 kHz stereo, in one run: each through the filter factory,
// read from the decoded file to its end, and beside it the ffmpeg tool running the same chain on the
// same file to the null muxer. Both sides decode the file. Ours is timed from the file's opening; the tool's
// start-up (its process, the opening and the first 20 ms), timed by a run over those 20 ms, is left out of its
// time. Noise suppression runs on the speech preprocessor; the tool has no such filter, so its own FFT denoiser
// is shown beside it without a ratio. Rows alternate the tool and ours, so that both meet the same load of the
// machine, and the best of three runs counts (one for the slow stretching rows).
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "Load.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <libSettings/SettingsAudio.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <procbase/ImplNames.h>

namespace {

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

constexpr double kSeconds = 600;

using BenchSupport::loadAverage;

struct Material
{
    QTemporaryDir dir;
    QString path;
};

// A tone with noise over it, stereo 16-bit, made once per run.
const QString& material()
{
    static Material* made = [] {
        auto* m = new Material;
        m->path = m->dir.filePath("voice.wav");
        QProcess tool;
        tool.start("ffmpeg",
            {"-v", "error", "-y", "-f", "lavfi", "-i",
                QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(kSeconds), "-f", "lavfi", "-i",
                QString("anoisesrc=color=pink:amplitude=0.1:sample_rate=48000:duration=%1").arg(kSeconds),
                "-filter_complex", "amix=inputs=2:normalize=0,pan=stereo|c0=c0|c1=0.8*c0", "-c:a", "pcm_s16le",
                m->path});
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0)
            m->path.clear();
        return m;
    }();
    return made->path;
}

struct Row
{
    std::string name;
    std::function<std::unique_ptr<Settings>()> settings;
    const char* impl;
    QStringList tool; // the tool's arguments between the input and the output
    int runs = 3; // the best run counts: the machine's load varies
    const char* unlike = nullptr; // why the tool's chain is not the same work, where it is not
};

SettingsAudioEqualizer phone()
{
    SettingsAudioEqualizer bands;
    for (auto [frequency, gain] : std::vector<std::pair<int, double>> {{32, -20}, {64, -20}, {128, -20}, {256, 0},
             {512, 6}, {1024, 6}, {2048, 6}, {4096, 0}, {8192, -20}, {16384, -20}})
        bands.AddBand(frequency, gain);
    return bands;
}

const char* phoneChain = "equalizer=f=32:t=o:w=1:g=-20,equalizer=f=64:t=o:w=1:g=-20,equalizer=f=128:t=o:w=1:g=-20,"
                         "equalizer=f=512:t=o:w=1:g=6,equalizer=f=1024:t=o:w=1:g=6,equalizer=f=2048:t=o:w=1:g=6,"
                         "equalizer=f=8192:t=o:w=1:g=-20,equalizer=f=16384:t=o:w=1:g=-20";

std::vector<Row> rows()
{
    const QString robotWet
        = "afftfilt=real='hypot(re,im)':imag='0':win_size=512:overlap=0.75,rubberband=pitch=0.833333";
    return {
        {"echo",
            [] {
                auto echo = std::make_unique<SettingsAudioEcho>();
                echo->AddEcho(300, 0.5);
                echo->AddEcho(600, 0.2);
                return std::unique_ptr<Settings>(std::move(echo));
            },
            ImplNames::FFMPEG, {"-af", "aecho=1:1:300|600:0.5|0.2"}},
        {"reverberation",
            [] {
                auto chorus = std::make_unique<SettingsAudioReverberation>();
                chorus->AddVoice(40, 0.4, 0.25, 2);
                chorus->AddVoice(60, 0.32, 0.4, 1.3);
                chorus->SetGainIn(0.7);
                chorus->SetGainOut(0.9);
                return std::unique_ptr<Settings>(std::move(chorus));
            },
            ImplNames::FFMPEG, {"-af", "chorus=0.7:0.9:40|60:0.4|0.32:0.25|0.4:2|1.3"}},
        {"phone", [] { return phone().Clone(); }, ImplNames::FFMPEG, {"-af", phoneChain}},
        {"radio",
            [] {
                SettingsAudioRadio radio;
                radio.SetEqualizer(phone());
                radio.SetCrackle(8);
                radio.SetNoise(0.05);
                return radio.Clone();
            },
            ImplNames::FFMPEG,
            {"-filter_complex",
                QString("[0:a]%1[e];anoisesrc=color=white:amplitude=0.05:sample_rate=48000,aformat=channel_layouts="
                        "stereo[n];"
                        "[e][n]amix=inputs=2:duration=first:normalize=0")
                    .arg(phoneChain)}},
        {"pitch", [] { return SettingsAudioPitch(0.8).Clone(); }, ImplNames::FFMPEG, {"-af", "rubberband=pitch=1.25"},
            1},
        {"robot",
            [] {
                SettingsAudioRobot robot;
                robot.SetLevel(0.7);
                robot.SetPitch(1.2);
                return robot.Clone();
            },
            ImplNames::FFMPEG,
            {"-filter_complex",
                QString("[0:a]asplit[d][w];[w]%1[r];[d][r]amix=inputs=2:weights=0.3 0.7:normalize=0").arg(robotWet)},
            1},
        {"noise suppression", [] { return SettingsAudioNoiseSuppress(-29).Clone(); }, ImplNames::SPEEX,
            {"-af", "afftdn=nr=29"}, 3, "afftdn is another denoiser, not the speech preprocessor's"},
    };
}

// Seconds per side and row: "ours <row>", "tool <row>".
std::map<std::string, std::pair<double, double>>& times()
{
    static std::map<std::string, std::pair<double, double>> measured;
    return measured;
}

void BM_Ours(benchmark::State& state, Row row)
{
    if (material().isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    double seconds = 1e300;
    for (auto _ : state) {
        const std::unique_ptr<Settings> settings = row.settings();
        // From the opening of the file, as the tool's time runs from its start.
        QElapsedTimer clock;
        clock.start();
        RefPtr<IStreamReader> reader = OpenMediaFile(material().toStdString());
        RefPtr<IStreamAudio> input
            = Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(0));
        RefPtr<IStreamAudio> filter
            = Vorlix::Core::CoreManager::Instance().GetFilterFactory()->CreateFilterAudio(input, *settings, row.impl);
        long long samples = 0;
        while (RefPtr<IDataAudio> block = filter->Read())
            samples += block->GetSampleCount();
        seconds = std::min(seconds, clock.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(samples);
    }
    times()["ours " + row.name] = {seconds, loadAverage()};
    state.counters["realtime"] = kSeconds / seconds;
}

// Seconds of one run of the tool over the file, or over its first `limit` when one is given; -1 when it failed.
double toolRun(const Row& row, const QStringList& limit = {})
{
    QElapsedTimer clock;
    clock.start();
    QProcess tool;
    tool.start("ffmpeg",
        QStringList {"-v", "error", "-nostdin", "-i", material()} + row.tool + limit + QStringList {"-f", "null", "-"});
    if (!tool.waitForFinished(1200000) || tool.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

void BM_Tool(benchmark::State& state, Row row)
{
    if (material().isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    double whole = 1e300, startUp = 1e300;
    for (auto _ : state) {
        const double wholeOnce = toolRun(row);
        const double startUpOnce = toolRun(row, {"-t", "0.02"});
        if (wholeOnce < 0 || startUpOnce < 0) {
            state.SkipWithError("the tool failed");
            return;
        }
        whole = std::min(whole, wholeOnce);
        startUp = std::min(startUp, startUpOnce);
    }
    const double seconds = std::max(whole - startUp, 1e-3);
    times()["tool " + row.name] = {seconds, loadAverage()};
    state.counters["realtime"] = kSeconds / seconds;
    state.counters["start_up_s"] = startUp;
}

} // namespace

int main(int argc, char** argv)
{
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark(("tool/" + row.name).c_str(), BM_Tool, row)
            ->Iterations(row.runs)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("ours/" + row.name).c_str(), BM_Ours, row)
            ->Iterations(row.runs)
            ->Unit(benchmark::kSecond);
    }
    return BenchSupport::runBenchmarks(argc, argv, [&] {
        for (const Row& row : rows()) {
            const auto ours = times().find("ours " + row.name);
            const auto tool = times().find("tool " + row.name);
            if (ours == times().end() || tool == times().end())
                continue;
            std::printf("%-18s ours %6.2f s (%6.1fx real time, load %.1f); tool %6.2f s (%6.1fx, load %.1f); ",
                row.name.c_str(), ours->second.first, kSeconds / ours->second.first, ours->second.second,
                tool->second.first, kSeconds / tool->second.first, tool->second.second);
            const double ratio = tool->second.first / ours->second.first;
            if (row.unlike)
                std::printf("no ratio: %s\n", row.unlike);
            else
                std::printf("ratio %.2f%s\n", ratio, ratio < 0.8 ? "  BELOW 0.8" : "");
        }
    });
}
