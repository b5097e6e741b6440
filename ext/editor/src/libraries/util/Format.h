#pragma once

#include <QString>
#include <QTime>

#include <boost/rational.hpp>

namespace Media {
class Video;
class Audio;
} // namespace Media

namespace Vorlix::Conf {
struct FrameInfo;
class SampleInfo;
} // namespace Vorlix::Conf

// Short texts for durations, frame sizes, frame rates and audio settings.
namespace Format {

// "mm:ss" below an hour, "hh:mm:ss" below a day, then the whole hours followed by ":mm:ss".
QString time(int seconds);
// As time, with ".zzz" when the value is not a whole second.
QString timeMs(long long milliseconds);
// "hh:mm:ss" with hours not limited to a day, optionally followed by ".zzz".
QString formatFull(long long milliseconds, bool withMilliseconds);
// The parts of a duration that are not zero, as "1h 2m 3s 4ms"; empty for zero.
QString formatSignificant(qint64 milliseconds);
// The clock time reached by adding the duration to midnight.
QTime msToQTime(long long milliseconds);
// The integer part when the fraction is below one half, else QString::number(value, format, precision).
QString prettyNumber(double value, char format = 'f', int precision = 2);

QString videoResolution(Media::Video const* video);
QString videoResolution(Vorlix::Conf::FrameInfo const& frame);
// "1920x1080 16:9".
QString videoSettings(Media::Video const* video);
QString videoSettings(Vorlix::Conf::FrameInfo const& frame);
// Bit rate (or "min - max"), sample rate and channel layout.
QString audioSettings(Media::Audio const* audio, long long minBitrate, long long maxBitrate);
QString audioSettings(Vorlix::Conf::SampleInfo const& sample, long long minBitrate, long long maxBitrate);
// "1920x1080 16:9 29.97 FPS, 44.1 kHz stereo".
QString projectSettings(Media::Video const* video, Media::Audio const* audio);
QString projectSettings(Vorlix::Conf::FrameInfo const& frame, boost::rational<long long> const& frameRate,
    Vorlix::Conf::SampleInfo const& sample);

} // namespace Format
