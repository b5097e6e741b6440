#pragma once

// The codec and container libraries, opened when media is first read or written rather than with the
// program: the editor starts without them and the many libraries they pull in (codecs, network, ...).
// Private.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
}

namespace Vorlix::Proc::Av {

// clang-format off
#define KW_CODEC_FUNCTIONS(F)                                                                                 \
    F(av_codec_is_decoder) F(av_codec_is_encoder) F(av_codec_iterate) F(av_packet_alloc) F(av_packet_free)   \
    F(av_packet_get_side_data) F(av_packet_rescale_ts) F(av_packet_unref) F(avcodec_alloc_context3)            \
    F(avcodec_descriptor_get) F(avcodec_descriptor_get_by_name) F(avcodec_find_decoder) F(avcodec_find_encoder) \
    F(avcodec_find_encoder_by_name) F(avcodec_flush_buffers) F(avcodec_free_context) F(avcodec_get_name)       \
    F(avcodec_open2) F(avcodec_parameters_alloc) F(avcodec_parameters_copy) F(avcodec_parameters_free)         \
    F(avcodec_parameters_from_context) F(avcodec_parameters_to_context) F(avcodec_receive_frame)               \
    F(avcodec_receive_packet) F(avcodec_send_frame) F(avcodec_send_packet)

#define KW_FORMAT_FUNCTIONS(F)                                                                                \
    F(av_guess_format) F(av_guess_frame_rate) F(av_guess_sample_aspect_ratio) F(av_interleaved_write_frame)   \
    F(av_read_frame) F(av_seek_frame) F(av_stream_get_side_data) F(av_write_trailer)                          \
    F(avformat_alloc_output_context2) F(avformat_close_input) F(avformat_find_stream_info)                     \
    F(avformat_new_stream) F(avformat_open_input) F(avformat_query_codec) F(avformat_write_header)             \
    F(avio_alloc_context) F(avio_closep) F(avio_context_free) F(avio_flush) F(avio_open2) F(avio_size)
// clang-format on

#define KW_LATE_FUNCTION(name) decltype(&::name) name;

// The functions of the codec library the media layer calls, under their own names.
struct CodecLibrary
{
    KW_CODEC_FUNCTIONS(KW_LATE_FUNCTION)
};

// The functions of the container library the media layer calls, under their own names.
struct FormatLibrary
{
    KW_FORMAT_FUNCTIONS(KW_LATE_FUNCTION)
};

#undef KW_LATE_FUNCTION

// Each opens the library the build linked against (its major version) on the first call. Without it the
// process ends as the loader would have ended it at start.
const CodecLibrary& codecs();
const FormatLibrary& formats();

} // namespace Vorlix::Proc::Av
