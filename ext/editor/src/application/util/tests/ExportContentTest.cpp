#include <cmath>

#include <gtest/gtest.h>

#include "ExportJobFixture.h"

using namespace ExportTest;
using Export::PresetProvider;

// The burnt-in frame index of the source is where it belongs in the export.
TEST_F(ExportJob, ExportedFramesAreTheSourceFramesAtTheirTimes)
{
    const QString input = source();
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MOV ProRes 422 / PCM"));
    const QString output = filePath("indexed.mov");
    const Run run = exportFile(provider, input, output);
    ASSERT_EQ(run.events.back(), "stopped");
    for (int frame : {12, 25, 37}) {
        const QByteArray expected = thumbnail(input, frame);
        const double same = difference(expected, thumbnail(output, frame));
        EXPECT_LT(same, 3.0) << frame;
        for (int other : {frame - 2, frame + 2})
            EXPECT_LT(same, difference(expected, thumbnail(output, other))) << frame << " vs " << other;
    }
}

// A flash and a beep at every whole second stay together to the end.
TEST_F(ExportJob, SoundStaysWithThePicture)
{
    const QString input = Klipwerk::Test::TestMedia::generate("export-flash-beep.mp4",
        {"-f", "lavfi", "-i",
            "color=c=black:s=160x120:r=25:d=4,drawbox=x=0:y=0:w=160:h=120:color=white:t=fill:enable='lt(mod(t\\,1)\\,0."
            "04)'",
            "-f", "lavfi", "-i", "sine=f=1000:r=44100:d=4,volume=volume=0:enable='gte(mod(t\\,1)\\,0.04)'", "-c:v",
            "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", "-shortest"});
    ASSERT_FALSE(input.isEmpty());
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    provider.setQuality(Export::Best);
    const QString output = filePath("sync.mp4");
    const Run run = exportFile(provider, input, output, {160, 120}, 25);
    ASSERT_EQ(run.events.back(), "stopped");

    const QByteArray frames = decode(output, {"-vf", "scale=16:12", "-f", "rawvideo", "-pix_fmt", "gray"});
    const int frameBytes = 16 * 12;
    int lastFlash = -1;
    for (int i = 0; i * frameBytes < frames.size(); ++i) {
        double sum = 0;
        for (int j = 0; j < frameBytes; ++j)
            sum += static_cast<unsigned char>(frames[i * frameBytes + j]);
        if (sum / frameBytes > 128)
            lastFlash = i;
    }
    ASSERT_GT(lastFlash, 50);
    const double flashTime = lastFlash / 25.0;

    const QByteArray sound = decode(output, {"-ac", "1", "-ar", "44100", "-f", "s16le"});
    const auto* samples = reinterpret_cast<const qint16*>(sound.constData());
    const int count = sound.size() / 2;
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    ASSERT_GT(peak, 500);
    // The last beep: the first loud sample in the second around 3 s.
    int onset = -1;
    for (int i = int(2.5 * 44100); i < std::min(count, int(3.5 * 44100)) && onset < 0; ++i) {
        if (std::abs(samples[i]) > peak / 2)
            onset = i;
    }
    ASSERT_GT(onset, 0);
    const double beepTime = onset / 44100.0;
    EXPECT_NEAR(beepTime, 3.0, 0.1);
    EXPECT_LT(std::abs(beepTime - flashTime), 1.0 / 25.0) << "flash " << flashTime << " beep " << beepTime;
}
