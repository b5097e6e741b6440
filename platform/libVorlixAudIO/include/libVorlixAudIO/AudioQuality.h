#pragma once

namespace Vorlix::AudIO {

// Recording qualities: sample rate and channel count, always 16-bit samples.
enum AudioQuality : int {
    Quality11025Mono = 0,
    Quality11025Stereo = 1,
    Quality22050Mono = 2,
    Quality22050Stereo = 3,
    Quality44100Mono = 4,
    Quality44100Stereo = 5,
    Quality48000Mono = 6,
    Quality48000Stereo = 7,
    Quality96000Mono = 8,
    Quality96000Stereo = 9,
};

struct AudioFormat
{
    int sampleRate = 0;
    int channels = 0;

    bool IsValid() const { return sampleRate > 0 && channels > 0; }
};

bool IsValidQuality(int quality);
// The format a quality records in; an invalid format (all 0) outside 0 to 9.
AudioFormat FormatOfQuality(int quality);

} // namespace Vorlix::AudIO
