#include "UtilTestSupport.h"

#include <Format.h>

#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"

#include <formatconf/FrameInfo.h>
#include <formatconf/SampleInfo.h>

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char* name;
    QString actual;
    QString expected;
};

TEST(UtilFormatTest, DurationsAndNumbers)
{
    const TextCase cases[] = {
        {"time 59", Format::time(59), "00:59"},
        {"time 3600", Format::time(3600), "01:00:00"},
        {"time 86399", Format::time(86399), "23:59:59"},
        {"time 86400", Format::time(86400), "24:00:00"},
        {"time 25h 1m 1s", Format::time(25 * 3600 + 61), "25:01:01"},
        {"time 90000", Format::time(90000), "25:00:00"},
        {"timeMs 1500", Format::timeMs(1500), "00:01.500"},
        {"timeMs 2000", Format::timeMs(2000), "00:02"},
        {"timeMs 3600000", Format::timeMs(3600000), "01:00:00"},
        {"timeMs 3600001", Format::timeMs(3600001), "01:00:00.001"},
        {"timeMs 90000000", Format::timeMs(90000000), "25:00:00"},
        {"formatFull with ms", Format::formatFull(3723004, true), "01:02:03.004"},
        {"formatFull without ms", Format::formatFull(3723004, false), "01:02:03"},
        {"formatFull 0", Format::formatFull(0, true), "00:00:00.000"},
        {"formatFull 100 h", Format::formatFull(100LL * 3600000, false), "100:00:00"},
        {"pretty 23.976", Format::prettyNumber(23.976, 'f', 3), "23.976"},
        {"pretty 60.0", Format::prettyNumber(60.0, 'f', 3), "60"},
        {"pretty 12.5", Format::prettyNumber(12.5, 'f', 1), "12.5"},
        {"pretty 12.4", Format::prettyNumber(12.4, 'f', 1), "12"},
        {"pretty 12.4 defaults", Format::prettyNumber(12.4), "12"},
        {"pretty 29.97", Format::prettyNumber(29.97, 'f', 2), "29.97"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    EXPECT_EQ(Format::msToQTime(3723004), QTime(1, 2, 3, 4));
    // The clock wraps every 24 hours.
    EXPECT_EQ(Format::msToQTime(86400000LL + 1000), QTime(0, 0, 1));
}

TEST(UtilFormatTest, FrameSizesAndAspectRatios)
{
    using Vorlix::Conf::FrameInfo;
    const TextCase cases[] = {
        {"resolution", Format::videoResolution(FrameInfo(1920, 1080)), "1920x1080"},
        {"720p", Format::videoSettings(FrameInfo(1280, 720)), "1280x720 16:9"},
        {"square", Format::videoSettings(FrameInfo(1000, 1000)), "1000x1000 1:1"},
        {"PAL", Format::videoSettings(FrameInfo(720, 576)), "720x576 5:4"},
        {"HDV", Format::videoSettings(FrameInfo(1440, 1080)), "1440x1080 4:3"},
        // Pixel aspect plays no part.
        {"anamorphic", Format::videoSettings(FrameInfo(1440, 1080, 4, 3)), "1440x1080 4:3"},
        // No frame at all must not divide by zero.
        {"empty frame", Format::videoSettings(FrameInfo(0, 0)), "0x0 0:0"},
        {"no height", Format::videoSettings(FrameInfo(640, 0)), "640x0 1:0"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(UtilFormatTest, AudioAndProjectSettings)
{
    using Vorlix::Conf::FrameInfo;
    using Vorlix::Conf::SampleInfo;
    const SampleInfo stereo(Vorlix::Conf::SampleFormatS16, 44100, Vorlix::Conf::ChannelLayoutStereo);
    const SampleInfo mono(Vorlix::Conf::SampleFormatS16, 48000, Vorlix::Conf::ChannelLayoutMono);
    const TextCase cases[] = {
        {"one bit rate", Format::audioSettings(stereo, 128000, 128000), "128 kbps 44.1 kHz stereo"},
        {"bit-rate range", Format::audioSettings(mono, 128000, 320000), "128 kbps - 320 kbps 48 kHz mono"},
        {"NTSC", Format::projectSettings(FrameInfo(1920, 1080), boost::rational<long long>(30000, 1001), stereo),
            "1920x1080 16:9 29.97 FPS, 44.1 kHz stereo"},
        {"film", Format::projectSettings(FrameInfo(1280, 720), boost::rational<long long>(24000, 1001), mono),
            "1280x720 16:9 23.98 FPS, 48 kHz mono"},
        {"PAL", Format::projectSettings(FrameInfo(720, 576), boost::rational<long long>(25), mono),
            "720x576 5:4 25 FPS, 48 kHz mono"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The record overloads must give the texts of the description overloads for the same values.
TEST(UtilFormatTest, RecordOverloadsGiveTheSameTexts)
{
    struct Case
    {
        const char* name;
        int width, height, aspectX, aspectY, rateN, rateD;
        int sampleRate;
        Vorlix::Conf::ChannelLayout layout;
        long long minBitrate, maxBitrate;
        const char* video;
        const char* audio;
        const char* project;
    };
    using namespace Vorlix::Conf;
    const Case cases[] = {
        {"NTSC", 1920, 1080, 1, 1, 30000, 1001, 44100, ChannelLayoutStereo, 128000, 128000, "1920x1080 16:9",
            "128 kbps 44.1 kHz stereo", "1920x1080 16:9 29.97 FPS, 44.1 kHz stereo"},
        {"film", 1280, 720, 1, 1, 24000, 1001, 48000, ChannelLayoutMono, 128000, 320000, "1280x720 16:9",
            "128 kbps - 320 kbps 48 kHz mono", "1280x720 16:9 23.98 FPS, 48 kHz mono"},
        {"PAL", 720, 576, 1, 1, 25, 1, 48000, ChannelLayout5_1, 192000, 192000, "720x576 5:4",
            "192 kbps 48 kHz 5.1", "720x576 5:4 25 FPS, 48 kHz 5.1"},
        {"square", 1000, 1000, 1, 1, 60, 1, 44100, ChannelLayoutStereo, 96000, 96000, "1000x1000 1:1",
            "96 kbps 44.1 kHz stereo", "1000x1000 1:1 60 FPS, 44.1 kHz stereo"},
        // Pixel aspect plays no part.
        {"anamorphic", 1440, 1080, 4, 3, 25, 1, 48000, ChannelLayoutStereo, 128000, 128000, "1440x1080 4:3",
            "128 kbps 48 kHz stereo", "1440x1080 4:3 25 FPS, 48 kHz stereo"},
        // An empty frame must not divide by zero.
        {"empty frame", 0, 0, 1, 1, 25, 1, 48000, ChannelLayoutStereo, 128000, 128000, "0x0 0:0",
            "128 kbps 48 kHz stereo", "0x0 0:0 25 FPS, 48 kHz stereo"},
    };
    for (const Case& c : cases) {
        Media::Video video;
        video.width = c.width;
        video.height = c.height;
        video.aspectX = c.aspectX;
        video.aspectY = c.aspectY;
        video.frameRateN = c.rateN;
        video.frameRateD = c.rateD;
        Media::Audio audio;
        audio.sampleRate = c.sampleRate;
        audio.channelLayout = c.layout;
        const FrameInfo frame(c.width, c.height, c.aspectX, c.aspectY);
        const SampleInfo sample(SampleFormatS16, c.sampleRate, c.layout);
        const boost::rational<long long> rate(c.rateN, c.rateD);

        EXPECT_EQ(Format::videoResolution(&video), QStringLiteral("%1x%2").arg(c.width).arg(c.height)) << c.name;
        EXPECT_EQ(Format::videoSettings(&video), c.video) << c.name;
        EXPECT_EQ(Format::audioSettings(&audio, c.minBitrate, c.maxBitrate), c.audio) << c.name;
        EXPECT_EQ(Format::projectSettings(&video, &audio), c.project) << c.name;

        EXPECT_EQ(Format::videoResolution(&video), Format::videoResolution(frame)) << c.name;
        EXPECT_EQ(Format::videoSettings(&video), Format::videoSettings(frame)) << c.name;
        EXPECT_EQ(Format::audioSettings(&audio, c.minBitrate, c.maxBitrate),
            Format::audioSettings(sample, c.minBitrate, c.maxBitrate))
            << c.name;
        EXPECT_EQ(Format::projectSettings(&video, &audio), Format::projectSettings(frame, rate, sample)) << c.name;
    }
}

TEST(UtilFormatTest, RecordOverloadsTakeFileTracksAndUnsetRates)
{
    // A file's tracks are the same records.
    Media::File::Track::Video track;
    track.width = 1280;
    track.height = 720;
    track.frameRateN = 24000;
    track.frameRateD = 1001;
    Media::File::Track::Audio sound;
    sound.sampleRate = 48000;
    sound.channelLayout = Vorlix::Conf::ChannelLayoutMono;
    EXPECT_EQ(Format::videoResolution(&track), "1280x720");
    EXPECT_EQ(Format::videoSettings(&track), "1280x720 16:9");
    EXPECT_EQ(Format::audioSettings(&sound, 128000, 320000), "128 kbps - 320 kbps 48 kHz mono");
    EXPECT_EQ(Format::projectSettings(&track, &sound), "1280x720 16:9 23.98 FPS, 48 kHz mono");

    // A record without a rate shows 0 instead of dividing by zero.
    track.frameRateD = 0;
    EXPECT_EQ(Format::projectSettings(&track, &sound), "1280x720 16:9 0 FPS, 48 kHz mono");
}

} // namespace
