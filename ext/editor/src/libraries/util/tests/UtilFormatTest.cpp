#include "UtilTestSupport.h"

#include <Format.h>

#include <formatconf/FrameInfo.h>
#include <formatconf/SampleInfo.h>

#include <gtest/gtest.h>

#if __has_include("Media/Video.h")
#include "Media/Audio.h"
#include "Media/Video.h"
#define KW_HAVE_MEDIA_RECORDS 1
#endif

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

#ifdef KW_HAVE_MEDIA_RECORDS
TEST(UtilFormatTest, RecordOverloadsGiveTheSameTexts)
{
    Media::Video video;
    video.width = 1920;
    video.height = 1080;
    video.frameRateN = 30000;
    video.frameRateD = 1001;
    Media::Audio audio;
    audio.sampleRate = 44100;
    audio.channelLayout = Vorlix::Conf::ChannelLayoutStereo;
    EXPECT_EQ(Format::videoResolution(&video), "1920x1080");
    EXPECT_EQ(Format::videoSettings(&video), "1920x1080 16:9");
    EXPECT_EQ(Format::audioSettings(&audio, 128000, 128000), "128 kbps 44.1 kHz stereo");
    EXPECT_EQ(Format::projectSettings(&video, &audio), "1920x1080 16:9 29.97 FPS, 44.1 kHz stereo");
    video.frameRateD = 0;
    EXPECT_EQ(Format::projectSettings(&video, &audio), "1920x1080 16:9 0 FPS, 44.1 kHz stereo");
}
#endif

} // namespace
