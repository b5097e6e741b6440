#pragma once

#include <QString>
#include <QStringList>

#include <testsupport/TestMedia.h>

namespace CamcorderTest {

using Klipwerk::Test::TestMedia;

// Two seconds as a camcorder records them: 1440x1080 H.264 coded as top-field-first interlace from
// 50 distinct fields a second (so that undone interlace shows as combing), AC-3 sound at 48 kHz, in
// 192-byte transport packets.
inline QString recording()
{
    return TestMedia::generate("camcorder-1080i-ac3.MTS",
        {"-f", "lavfi", "-i", "testsrc2=size=1440x1080:rate=50:duration=2", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000:duration=2", "-vf", "tinterlace=mode=interleave_top,setfield=tff",
            "-c:v", "libx264", "-preset", "ultrafast", "-x264-params", "interlaced=1:tff=1", "-pix_fmt", "yuv420p",
            "-c:a", "ac3", "-b:a", "192k", "-f", "mpegts", "-mpegts_m2ts_mode", "1"});
}

// A recording with two video streams: 1440x1080 first, 320x240 second.
inline QString twoVideoStreams()
{
    return TestMedia::generate("camcorder-two-video.mkv",
        {"-f", "lavfi", "-i", "testsrc2=size=1440x1080:rate=25:duration=1", "-f", "lavfi", "-i",
            "testsrc2=size=320x240:rate=25:duration=1", "-map", "0:v", "-map", "1:v", "-c:v", "libx264", "-preset",
            "ultrafast", "-pix_fmt", "yuv420p", "-f", "matroska"});
}

// A file with one subtitle stream and nothing else.
inline QString subtitlesOnly()
{
    const QString cues = TestMedia::written("camcorder-cues.srt", "1\n00:00:00,000 --> 00:00:01,000\nhello\n");
    if (cues.isEmpty())
        return {};
    return TestMedia::generate("camcorder-subtitles-only.mkv", {"-i", cues, "-c:s", "srt", "-f", "matroska"});
}

} // namespace CamcorderTest
