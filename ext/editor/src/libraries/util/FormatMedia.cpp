// The overloads of Format for the model's video and audio settings.
#include "Format.h"

#include "FormatDetails.h"

#include "Media/Audio.h"
#include "Media/Video.h"

namespace Format {

QString videoResolution(Media::Video const* video)
{
    return Details::resolution(video->width, video->height);
}

QString videoSettings(Media::Video const* video)
{
    return Details::videoSettings(video->width, video->height);
}

QString audioSettings(Media::Audio const* audio, long long minBitrate, long long maxBitrate)
{
    return Details::audioSettings(audio->sampleRate, audio->channelLayout, minBitrate, maxBitrate);
}

QString projectSettings(Media::Video const* video, Media::Audio const* audio)
{
    const double rate = video->frameRateD != 0 ? double(video->frameRateN) / double(video->frameRateD) : 0.0;
    return Details::projectSettings(video->width, video->height, rate, audio->sampleRate, audio->channelLayout);
}

} // namespace Format
