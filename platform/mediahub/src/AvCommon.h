#pragma once

// FFmpeg helpers of the media layer. Private: FFmpeg headers stay out of public headers.

#include <climits>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

namespace Vorlix::Proc::Av {

constexpr long long NoTime = LLONG_MIN;

std::string errorText(int code);
// Throws Vorlix::Proc::ProcessingError carrying the library's text and code.
[[noreturn]] void fail(const std::string& what, int code);

// Pixel format codes (Vorlix::PixFmt) and the library's formats, mapped by name, never by number.
AVPixelFormat toAvPixelFormat(int code);
// -1 for a format without a code.
int fromAvPixelFormat(AVPixelFormat format);

// Sample format codes (Vorlix::Conf::SampleFormat) and the library's formats.
AVSampleFormat toAvSampleFormat(int code);
int fromAvSampleFormat(AVSampleFormat format);

// Channel layout codes (Vorlix::Conf::ChannelLayout); 0 for a layout without a code.
int layoutCode(const AVChannelLayout& layout);
// False for code 0 or an unknown code.
bool layoutFromCode(int code, AVChannelLayout* layout);

// Microseconds of a time in `timeBase`; NoTime for AV_NOPTS_VALUE.
long long toMicro(int64_t time, AVRational timeBase);
int64_t fromMicro(long long micro, AVRational timeBase);

struct FormatContextDeleter
{
    void operator()(AVFormatContext* context) const;
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;

struct CodecContextDeleter
{
    void operator()(AVCodecContext* context) const;
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

struct FrameDeleter
{
    void operator()(AVFrame* frame) const;
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

struct PacketDeleter
{
    void operator()(AVPacket* packet) const;
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// Opens a local regular file through the file protocol alone. With `probe` the streams are probed
// (avformat_find_stream_info). Throws ProcessingError.
FormatContextPtr openInput(const std::string& path, bool probe);

// The number of decoding threads for one stream of pictures of `pixels` pixels: several streams
// decode at once.
int decoderThreads(long long pixels);

} // namespace Vorlix::Proc::Av
