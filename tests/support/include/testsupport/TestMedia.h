#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Klipwerk::Test {

struct VideoSpec
{
    QSize size {320, 240};
    int rate = 25; // frames per second
    double durationSec = 2.0;
    QString codec = "libx264"; // ffmpeg encoder name
    QString container = "mp4"; // file extension
    bool withAudio = true; // adds a 440 Hz sine track
    QString audioCodec = "aac";
};

struct AudioSpec
{
    int sampleRate = 44100;
    int channels = 2;
    double durationSec = 2.0;
    double frequency = 440.0; // sine tone
    QString codec = "pcm_s16le";
    QString container = "wav";
};

struct StillSpec
{
    QSize size {640, 480};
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

    // A file of the cache made from other bytes (usually another cached file): `make` runs only while
    // `fileName` is missing and returns the content, or nothing on failure. Returns the path or empty.
    static QString derive(const QString& fileName, const std::function<std::optional<QByteArray>()>& make);

    // Puts `content` into the cache under `fileName`, replacing what was there; returns the path or empty.
    static QString written(const QString& fileName, const QByteArray& content);

    // An MP4 made from `ffmpegArguments` whose first track header carries a clockwise turn of `degrees`
    // (90, 180 or 270): this decoder release's muxer writes no display matrix from a tag.
    static QString turned(const QString& fileName, const QStringList& ffmpegArguments, int degrees);
    // 720 x 576 at a pixel aspect of 16:15, turned clockwise by `degrees`.
    static QString turnedSar(int degrees);

    static QString cacheDir();
};

// Writes `content` to `path` so that no reader ever sees it half-written: the bytes go to a temporary
// file beside it that is renamed over `path` once complete. Other processes may read the cache at any time.
bool writeFileAtomically(const QString& path, const QByteArray& content);

} // namespace Klipwerk::Test
