// Opening (parse + first frame) of a 1080p H.264 file and sequential decoding of 10 s of it through
// the media layer, next to the same work through plain libavformat and libavcodec calls, in rounds that end with
// each row's ratio to its floor.
#include <benchmark/benchmark.h>

#include "Rounds.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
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

// The file demuxed and its video decoded with the library alone, on as many threads as the layer uses.
class PlainDecoder
{
public:
    explicit PlainDecoder(const std::string& path)
    {
        if (avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) < 0
            || avformat_find_stream_info(m_format, nullptr) < 0)
            return;
        const AVCodec* codec = avcodec_find_decoder(m_format->streams[0]->codecpar->codec_id);
        m_context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(m_context, m_format->streams[0]->codecpar);
        m_context->thread_count = threads();
        m_context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (avcodec_open2(m_context, codec, nullptr) < 0)
            return;
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~PlainDecoder()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_context);
        avformat_close_input(&m_format);
    }

    // The next frame, false at the end.
    bool next()
    {
        if (!m_frame)
            return false;
        av_frame_unref(m_frame);
        for (;;) {
            const int received = avcodec_receive_frame(m_context, m_frame);
            if (received == 0)
                return true;
            if (received == AVERROR_EOF || (m_draining && received == AVERROR(EAGAIN)))
                return false;
            if (av_read_frame(m_format, m_packet) < 0) {
                m_draining = true;
                avcodec_send_packet(m_context, nullptr);
                continue;
            }
            if (m_packet->stream_index == 0)
                avcodec_send_packet(m_context, m_packet);
            av_packet_unref(m_packet);
        }
    }

private:
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_draining = false;
};

// The floor of opening: the file probed, its decoder opened and the first frame decoded.
void BM_PlainOpenFirstFrame(benchmark::State& state)
{
    if (clip().empty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    for (auto _ : state) {
        PlainDecoder decoder(clip());
        if (!decoder.next()) {
            state.SkipWithError("no first frame");
            break;
        }
    }
}

// The floor of decoding: the same decode, opened and closed outside the timed part.
void BM_PlainDecode10s(benchmark::State& state)
{
    if (clip().empty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto decoder = std::make_unique<PlainDecoder>(clip());
        state.ResumeTiming();
        while (decoder->next())
            ++frames;
        state.PauseTiming();
        decoder.reset();
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

} // namespace

// Decoding uses threads: wall-clock time is what counts. Each round runs every row once, so that the layer and its
// floor meet the same load of the machine.
BENCHMARK(BM_LayerOpenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_PlainOpenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_LayerDecode10s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainDecode10s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv,
        {{"BM_LayerOpenFirstFrame", "BM_PlainOpenFirstFrame"}, {"BM_LayerDecode10s", "BM_PlainDecode10s"}}, {}, 3);
}
