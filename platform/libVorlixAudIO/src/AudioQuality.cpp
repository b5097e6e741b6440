#include "libVorlixAudIO/AudioQuality.h"

namespace Vorlix::AudIO {

namespace {

constexpr AudioFormat kFormats[] = {
    {11025, 1}, {11025, 2}, {22050, 1}, {22050, 2}, {44100, 1},
    {44100, 2}, {48000, 1}, {48000, 2}, {96000, 1}, {96000, 2},
};

} // namespace

bool IsValidQuality(int quality)
{
    return quality >= 0 && quality < static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
}

AudioFormat FormatOfQuality(int quality)
{
    return IsValidQuality(quality) ? kFormats[quality] : AudioFormat {};
}

} // namespace Vorlix::AudIO
