#pragma once

#include <string>

#include <corebase/IoPath.h>
#include <corebase/RefCountable.h>
#include <formatconf/FrameInfo.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IPreset.h>
#include <formatconf/Property.h>
#include <formatconf/SampleInfo.h>
#include <mediahub/ExportServices.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamReader.h>
#include <procbase/IStreamVideo.h>

// Media helpers of the capture program. They keep no state and catch nothing: failures of the media
// layer reach the caller.
namespace Vorlix::Tarnwell {

using PresetPtr = RefPtr<const Conf::IPreset>;

// The opened file. Throws Vorlix::Proc::ProcessingError when it is no media file that can be read.
RefPtr<Proc::IStreamReader> CreateStreamReader(const ioPath& path);

// A copy of the settings of the preset's first stream of the type (IPreset::STREAM_TYPE_VIDEO or
// STREAM_TYPE_AUDIO); an empty tree when it has none.
Core::Property GetStreamSettingsByType(const std::string& type, const PresetPtr& preset);

// The picture the preset makes of the codec's: all zeros when the preset has no video.
Conf::FrameInfo GetFrameInfo(const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecVideo>& codec);
// The samples the preset makes of the codec's: unset (SampleInfo()) when the preset has no audio.
// Parts the preset leaves open come from the codec.
Conf::SampleInfo GetSampleInfo(const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecAudio>& codec);

// The description of the stream the preset encodes from the codec's, adjusted to its codec and
// container; null when the preset has no such stream or it comes out without a picture (samples).
// An automatic audio codec id becomes the codec's, else the container's default audio codec.
RefPtr<Conf::IFormatCodecVideo> CorrectFormatCodec(
    const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecVideo>& codec);
RefPtr<Conf::IFormatCodecAudio> CorrectFormatCodec(
    const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecAudio>& codec);

// Encoders of the media layer with the given codec settings.
RefPtr<Proc::IEncodedStream> CreateEncoder(const RefPtr<Proc::IStreamVideo>& stream, const Core::Property& settings);
RefPtr<Proc::IEncodedStream> CreateEncoder(const RefPtr<Proc::IStreamAudio>& stream, const Core::Property& settings);

} // namespace Vorlix::Tarnwell
