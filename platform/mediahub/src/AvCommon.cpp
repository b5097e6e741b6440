#include "AvCommon.h"

#include "CodecLibraries.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <formatconf/ScreenPixFmt.h>
#include <formatconf/SampleInfo.h>
#include <procbase/ProcessingError.h>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

namespace Vorlix::Proc::Av {

namespace {

struct PixelPair
{
    int code;
    AVPixelFormat format;
};

// Our codes keep the numbering of an old decoder release; the library's numbers moved since.
constexpr PixelPair pixelPairs[] = {
    {PixFmt::YUV420P, AV_PIX_FMT_YUV420P},
    {PixFmt::YUYV422, AV_PIX_FMT_YUYV422},
    {PixFmt::RGB24, AV_PIX_FMT_RGB24},
    {PixFmt::BGR24, AV_PIX_FMT_BGR24},
    {PixFmt::YUV422P, AV_PIX_FMT_YUV422P},
    {PixFmt::YUV444P, AV_PIX_FMT_YUV444P},
    {PixFmt::YUV410P, AV_PIX_FMT_YUV410P},
    {PixFmt::YUV411P, AV_PIX_FMT_YUV411P},
    {PixFmt::GRAY8, AV_PIX_FMT_GRAY8},
    {PixFmt::MONOWHITE, AV_PIX_FMT_MONOWHITE},
    {PixFmt::MONOBLACK, AV_PIX_FMT_MONOBLACK},
    {PixFmt::PAL8, AV_PIX_FMT_PAL8},
    {PixFmt::YUVJ420P, AV_PIX_FMT_YUVJ420P},
    {PixFmt::YUVJ422P, AV_PIX_FMT_YUVJ422P},
    {PixFmt::YUVJ444P, AV_PIX_FMT_YUVJ444P},
    {PixFmt::UYVY422, AV_PIX_FMT_UYVY422},
    {PixFmt::NV12, AV_PIX_FMT_NV12},
    {PixFmt::NV21, AV_PIX_FMT_NV21},
    {PixFmt::ARGB, AV_PIX_FMT_ARGB},
    {PixFmt::RGBA, AV_PIX_FMT_RGBA},
    {PixFmt::ABGR, AV_PIX_FMT_ABGR},
    {PixFmt::BGRA, AV_PIX_FMT_BGRA},
    {PixFmt::ScreenBGRA, AV_PIX_FMT_BGRA},
};

struct SamplePair
{
    int code;
    AVSampleFormat format;
};

constexpr SamplePair samplePairs[] = {
    {Conf::SampleFormatU8, AV_SAMPLE_FMT_U8},
    {Conf::SampleFormatS16, AV_SAMPLE_FMT_S16},
    {Conf::SampleFormatS32, AV_SAMPLE_FMT_S32},
    {Conf::SampleFormatFloat, AV_SAMPLE_FMT_FLT},
    {Conf::SampleFormatDouble, AV_SAMPLE_FMT_DBL},
    {Conf::SampleFormatU8Planar, AV_SAMPLE_FMT_U8P},
    {Conf::SampleFormatS16Planar, AV_SAMPLE_FMT_S16P},
    {Conf::SampleFormatS32Planar, AV_SAMPLE_FMT_S32P},
    {Conf::SampleFormatFloatPlanar, AV_SAMPLE_FMT_FLTP},
    {Conf::SampleFormatDoublePlanar, AV_SAMPLE_FMT_DBLP},
};

struct LayoutPair
{
    int code;
    uint64_t mask;
};

constexpr LayoutPair layoutPairs[] = {
    {Conf::ChannelLayoutMono, AV_CH_LAYOUT_MONO},
    {Conf::ChannelLayoutStereo, AV_CH_LAYOUT_STEREO},
    {Conf::ChannelLayout2_1, AV_CH_LAYOUT_2POINT1},
    {Conf::ChannelLayoutQuad, AV_CH_LAYOUT_QUAD},
    {Conf::ChannelLayout5_1, AV_CH_LAYOUT_5POINT1},
    {Conf::ChannelLayout5_1, AV_CH_LAYOUT_5POINT1_BACK},
};

} // namespace

std::string errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {0};
    if (av_strerror(code, buffer, sizeof buffer) < 0)
        return "error " + std::to_string(code);
    return buffer;
}

void fail(const std::string& what, int code)
{
    VORLIX_THROW_CODE(ProcessingError, what + ": " + errorText(code), code);
}

AVPixelFormat toAvPixelFormat(int code)
{
    for (const PixelPair& pair : pixelPairs) {
        if (pair.code == code)
            return pair.format;
    }
    return AV_PIX_FMT_NONE;
}

int fromAvPixelFormat(AVPixelFormat format)
{
    for (const PixelPair& pair : pixelPairs) {
        if (pair.format == format)
            return pair.code;
    }
    return -1;
}

AVSampleFormat toAvSampleFormat(int code)
{
    for (const SamplePair& pair : samplePairs) {
        if (pair.code == code)
            return pair.format;
    }
    return AV_SAMPLE_FMT_NONE;
}

int fromAvSampleFormat(AVSampleFormat format)
{
    for (const SamplePair& pair : samplePairs) {
        if (pair.format == format)
            return pair.code;
    }
    return -1;
}

int layoutCode(const AVChannelLayout& layout)
{
    if (layout.order == AV_CHANNEL_ORDER_NATIVE) {
        for (const LayoutPair& pair : layoutPairs) {
            if (pair.mask == layout.u.mask)
                return pair.code;
        }
        return Conf::ChannelLayoutNone;
    }
    // Unspecified order: only the count is known.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        switch (layout.nb_channels) {
        case 1:
            return Conf::ChannelLayoutMono;
        case 2:
            return Conf::ChannelLayoutStereo;
        case 6:
            return Conf::ChannelLayout5_1;
        default:
            break;
        }
    }
    return Conf::ChannelLayoutNone;
}

bool layoutFromCode(int code, AVChannelLayout* layout)
{
    for (const LayoutPair& pair : layoutPairs) {
        if (pair.code == code)
            return av_channel_layout_from_mask(layout, pair.mask) == 0;
    }
    return false;
}

long long toMicro(int64_t time, AVRational timeBase)
{
    if (time == AV_NOPTS_VALUE)
        return NoTime;
    return av_rescale_q(time, timeBase, AV_TIME_BASE_Q);
}

int64_t fromMicro(long long micro, AVRational timeBase)
{
    return av_rescale_q(micro, AV_TIME_BASE_Q, timeBase);
}

void FormatContextDeleter::operator()(AVFormatContext* context) const
{
    Av::formats().avformat_close_input(&context);
}

void CodecContextDeleter::operator()(AVCodecContext* context) const
{
    Av::codecs().avcodec_free_context(&context);
}

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void PacketDeleter::operator()(AVPacket* packet) const
{
    Av::codecs().av_packet_free(&packet);
}

FormatContextPtr openInput(const std::string& path, bool probe)
{
    namespace fs = std::filesystem;
    if (path.empty())
        VORLIX_THROW_CODE(ProcessingError, "Cannot open an empty path", AVERROR(ENOENT));
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::u8path(path), error);
    // Devices, pipes and folders are no media files: a pipe would block the reader for good.
    if (error || !fs::is_regular_file(absolute, error))
        VORLIX_THROW_CODE(ProcessingError, "Not a media file: " + path, AVERROR(ENOENT));

    // The file protocol only, also for files the demuxer opens itself (playlists): a path is never
    // taken for a URL of another protocol.
    const std::string url = "file:" + absolute.u8string();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    const int opened = Av::formats().avformat_open_input(&context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        fail("Cannot open " + path, opened);
    FormatContextPtr result(context);
    if (probe) {
        const int found = Av::formats().avformat_find_stream_info(context, nullptr);
        if (found < 0)
            fail("Cannot read the streams of " + path, found);
    }
    return result;
}

int decoderThreads(long long pixels)
{
    // Two per full HD picture begun: a 4K stream decodes at the pace of a full HD one.
    constexpr long long fullHd = 1920LL * 1088;
    const long long hardware = std::max(1u, std::thread::hardware_concurrency());
    const long long wanted = 2 * std::max(1LL, (pixels + fullHd - 1) / fullHd);
    return static_cast<int>(std::clamp(wanted, 1LL, std::min(8LL, hardware)));
}

} // namespace Vorlix::Proc::Av
