#pragma once

#include <QString>

// The texts of Format built from plain values, shared by the overloads for model records and for
// format descriptions.
namespace Format::Details {

struct AspectRatio
{
    long long x;
    long long y;
};

// width:height in lowest terms; 0:0 for a 0x0 frame.
AspectRatio aspectRatio(long long width, long long height);
QString resolution(long long width, long long height);
QString videoSettings(long long width, long long height);
QString layoutName(int channelLayout);
QString bitrate(long long minBitrate, long long maxBitrate);
QString audioSettings(long long sampleRate, int channelLayout, long long minBitrate, long long maxBitrate);
QString projectSettings(long long width, long long height, double frameRate, long long sampleRate, int channelLayout);

} // namespace Format::Details
