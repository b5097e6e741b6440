#pragma once

#include <string>
#include <vector>

#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/Property.h>
#include <formatconf/SampleInfo.h>

namespace Vorlix::Conf {

// Encoder and muxer settings of the export road, next to the codec description tags.
namespace ExportTags {
// Text: one of the BITRATE_MODE values.
inline constexpr const char* TAG_BITRATE_MODE = "bitrate_mode";
inline constexpr const char* TAG_BITRATE_MODE_CBR = "cbr";
inline constexpr const char* TAG_BITRATE_MODE_CBR_AUTO = "cbr_auto";
inline constexpr const char* TAG_BITRATE_MODE_VBR = "vbr";
// Constant quality: TAG_QUALITY holds the encoder's quality value (crf, or qscale for mp3).
inline constexpr const char* TAG_BITRATE_MODE_QUALITY = "quality";
inline constexpr const char* TAG_QUALITY = "quality";
inline constexpr const char* TAG_GLOBAL_HEADER = "global_header";
// Encoder options: the encoder's name (when not the default of the codec id) and its tuning.
inline constexpr const char* TAG_ENCODER = "encoder";
inline constexpr const char* TAG_PRESET = "preset";
inline constexpr const char* TAG_PROFILE = "profile";
// The H.264 encoder's tuning for a kind of material.
inline constexpr const char* TAG_X264_TUNE = "tune";
inline constexpr const char* TAG_LEVEL = "level";
inline constexpr const char* TAG_GOP = "gop";
inline constexpr const char* TAG_BFRAMES = "bframes";
inline constexpr const char* TAG_THREADS = "threads";
// Muxer options (text children, passed to the muxer as they are).
inline constexpr const char* TAG_OPTIONS = "options";
// Options of the encoder itself: TAG_PRESET, TAG_PROFILE, TAG_X264_TUNE, TAG_QUALITY (crf, or qscale for Motion JPEG)
// and the two interval tags below. They win over the same settings at the top level.
inline constexpr const char* TAG_CODEC_OPTIONS_ENCODE = "codec_options_encode";
inline constexpr const char* TAG_X264_PRESET_ULTRAFAST = "ultrafast";
inline constexpr const char* TAG_X264_PRESET_FAST = "fast";
inline constexpr const char* TAG_X264_PROFILE_BASELINE = "baseline";
inline constexpr const char* TAG_X264_PROFILE_MAIN = "main";
inline constexpr const char* TAG_X264_TUNE_FILM = "film";
inline constexpr const char* TAG_X264_TUNE_ZEROLATENCY = "zerolatency";
// Frames between key frames at most (the GOP length), and B-frames in a row at most.
inline constexpr const char* TAG_MAX_I_FRAME_INTERVAL = "max_i_frame_interval";
inline constexpr const char* TAG_MAX_B_FRAME_SEQUENCE = "max_b_frame_sequence";
inline constexpr const char* TAG_LOSSLESS = "lossless";
// Boolean: the input is live (a recording). Its packets keep their own time stamps instead of being
// spread over a constant frame rate, the stream may end without any packet, odd picture sizes are
// padded rather than scaled, and nothing is filled up to the input's duration.
inline constexpr const char* TAG_LIVE = "live";
// Layout text of an audio stream that takes the source's layout.
inline constexpr const char* TAG_CH_LAYOUT_UNKNOWN = "unknown";
} // namespace ExportTags

// Codec identifiers (TAG_CODEC_ID values) and implementation names of accelerated codecs.
namespace CodecIds {
inline constexpr const char* CODEC_ID_H264 = "h264";
inline constexpr const char* CODEC_ID_H265 = "hevc";
inline constexpr const char* CODEC_ID_MPEG2VIDEO = "mpeg2video";
inline constexpr const char* CODEC_ID_VC1 = "vc1";
inline constexpr const char* CODEC_ID_WMV3 = "wmv3";
} // namespace CodecIds

namespace ImplNames {
inline constexpr const char* CUDA = "cuda";
inline constexpr const char* NVENC = "nvenc";
inline constexpr const char* INTEL_HW = "intel_hw";
inline constexpr const char* INTEL_SW = "intel_sw";
} // namespace ImplNames

// 0 NVENC, 1 CUDA, 2 Intel hardware, 3 Intel software.
using AcceleratorType = int;
// The implementation name of an accelerator type, empty for an unknown one.
std::string AcceleratorImplName(AcceleratorType type);
// Codecs with an accelerated encoder (decoder) of the type. This system has none.
void GetAcceleratedEncoderCodecs(AcceleratorType type, std::vector<std::string>& codecs);
void GetAcceleratedDecoderCodecs(AcceleratorType type, std::vector<std::string>& codecs);
std::string GetAcceleratedEncoder(AcceleratorType type, const std::string& codecId);
std::string GetAcceleratedDecoder(AcceleratorType type, const std::string& codecId);

// Name and code of a sample format; Find with an unknown value gives the record of code -1.
struct SampleFmtRecord
{
    int format;
    const char* name;
    static const SampleFmtRecord& Find(int format);
    static const SampleFmtRecord& Find(const std::string& name);
};

// The layout code of a layout name ("mono", "stereo", "5.1"); 0 for an unknown name.
int FindLayoutByName(const std::string& name);

// What is not set in `info` (format -1, frequency -1, layout 0) taken from `other`. Strategy 1 is
// the only one: fill the gaps.
SampleInfo MergeSampleInfo(const SampleInfo& info, const SampleInfo& other, int strategy);

// Bits per second. The default video bitrate grows with the picture size and frame rate and with a
// factor of the codec; 0 for a description without size or rate.
long long GetDefaultVideoBitrate(const IFormatCodecVideo& codec);
// The range an audio encoder description stands for: its bitrate, or for uncompressed and lossless
// codecs what their samples take.
long long GetMinBitrate(const Core::Property& audioCodec);
long long GetMaxBitrate(const Core::Property& audioCodec);

} // namespace Vorlix::Conf
