#pragma once

#include <QSize>
#include <QString>

namespace Klipwerk::Test {

struct VideoSpec
{
    QSize size{320, 240};
    int rate = 25;              // frames per second
    double durationSec = 2.0;
    QString codec = "libx264";  // ffmpeg encoder name
    QString container = "mp4";  // file extension
    bool withAudio = true;      // adds a 440 Hz sine track
    QString audioCodec = "aac";
};

struct AudioSpec
{
    int sampleRate = 44100;
    int channels = 2;
    double durationSec = 2.0;
    double frequency = 440.0;    // sine tone
    QString codec = "pcm_s16le";
    QString container = "wav";
};

struct StillSpec
{
    QSize size{640, 480};
    QString container = "png";
};

// Media files made on demand with ffmpeg's lavfi sources. Files are cached by their spec for the
// whole run (in $KW_TEST_MEDIA_CACHE when set, else a folder of this process), so asking twice is cheap.
// The video burns the frame index in (testsrc2), the audio is a pure tone: tests can tell what they got.
class TestMedia
{
public:
    static QString video(const VideoSpec& spec = {});
    static QString audio(const AudioSpec& spec = {});
    static QString still(const StillSpec& spec = {});

    // Runs ffmpeg with the given arguments after "-hide_banner -loglevel error -y" and makes `fileName`
    // in the cache folder; returns its path or an empty string on failure.
    static QString generate(const QString& fileName, const QStringList& arguments);

    static QString cacheDir();
};

} // namespace Klipwerk::Test
