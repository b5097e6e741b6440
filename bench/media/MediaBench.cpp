// Opening (parse + first frame) of a 1080p H.264 file and sequential decoding of 10 s of it through
// the media layer, next to the same decode through plain libavcodec calls in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <libSettings/SettingsFilters.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/IStreamReader.h>
#include <procbase/ImplNames.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace Vorlix;

namespace {

constexpr int kFrames = 250; // 10 s at 25 fps

const std::string& clip()
{
    static const std::string path = [] {
        const char* cache = std::getenv("KW_TEST_MEDIA_CACHE");
        const std::filesystem::path dir = cache ? std::filesystem::path(cache) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "bench-1080p-10s.mp4").string();
        if (!std::filesystem::exists(file)) {
            const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
                                        "testsrc2=size=1920x1080:rate=25:duration=10 -c:v libx264 -preset veryfast "
                                        "-pix_fmt yuv420p '"
                + file + "'";
            if (std::system(command.c_str()) != 0)
                return std::string();
        }
        return file;
    }();
    return path;
}

// The decoded stream the file parser builds: decoder, deinterlacer, trimmer.
RefPtr<Proc::IStreamVideo> layerStream(const RefPtr<Proc::IStreamReader>& reader)
{
    auto& core = Core::CoreManager::Instance();
    RefPtr<Proc::IStreamVideo> stream = core.GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    stream
        = core.GetFilterFactory()->CreateFilterVideo(stream, Proc::SettingsDeinterlace(0, 1), Proc::ImplNames::DEFAULT);
    return core.GetFilterFactory()->CreateFilterVideo(
        stream, Proc::SettingsFilterDurationTrimmer(reader->GetDuration()), Proc::ImplNames::DEFAULT);
}

void BM_LayerOpenFirstFrame(benchmark::State& state)
{
    if (clip().empty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    for (auto _ : state) {
        RefPtr<Proc::IStreamReader> reader = ClientAPI::OpenSource(clip());
        RefPtr<Proc::IStreamVideo> stream = layerStream(reader);
        // The parser releases what it built; the first read opens the file again.
        stream->ReleaseInternalData();
        benchmark::DoNotOptimize(stream->Read());
    }
}

void BM_LayerDecode10s(benchmark::State& state)
{
    if (clip().empty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    RefPtr<Proc::IStreamReader> reader = ClientAPI::OpenSource(clip());
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Proc::IStreamVideo> stream = layerStream(reader);
        state.ResumeTiming();
        while (RefPtr<Proc::IDataVideo> frame = stream->Read())
            ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

int threads()
{
    return static_cast<int>(std::min(2u, std::max(1u, std::thread::hardware_concurrency())));
}

// The floor: demux and decode with the library alone, same thread count as the layer.
void BM_PlainDecode10s(benchmark::State& state)
{
    if (clip().empty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AVFormatContext* format = nullptr;
        avformat_open_input(&format, clip().c_str(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        const AVCodec* codec = avcodec_find_decoder(format->streams[0]->codecpar->codec_id);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, format->streams[0]->codecpar);
        context->thread_count = threads();
        context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        avcodec_open2(context, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        state.ResumeTiming();
        bool draining = false;
        for (;;) {
            const int received = avcodec_receive_frame(context, frame);
            if (received == 0) {
                ++frames;
                av_frame_unref(frame);
                continue;
            }
            if (received == AVERROR_EOF || (draining && received == AVERROR(EAGAIN)))
                break;
            if (av_read_frame(format, packet) < 0) {
                draining = true;
                avcodec_send_packet(context, nullptr);
                continue;
            }
            if (packet->stream_index == 0)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
        state.PauseTiming();
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        avformat_close_input(&format);
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

} // namespace

// Decoding uses threads: wall-clock time is what counts. The two decodes alternate so that both meet
// the same load of the machine.
BENCHMARK(BM_LayerOpenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_LayerDecode10s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainDecode10s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LayerDecode10s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainDecode10s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
