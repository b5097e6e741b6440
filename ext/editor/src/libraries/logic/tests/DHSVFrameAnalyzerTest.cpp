#include <algorithm>

#include <QStringList>

#include <gtest/gtest.h>

#include <DHSVFrameAnalyzer/DHSVFrameAnalyzer.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <testsupport/TestMedia.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

TEST(DHSVFrameAnalyzerTest, FramesOfAnySizeAreAnalysedAt320x240)
{
    const auto analyzer = DHSVFrameAnalyzer::Create(Core::CoreManager::Instance().GetEffectFactory());
    EXPECT_EQ(analyzer->GetRefCount(), 1);
    for (const auto& [width, height, format] : {std::tuple {1920u, 1080u, int(PixFmt::YUV420P)},
             {64u, 64u, int(PixFmt::BGRA)}, {321u, 17u, int(PixFmt::RGB24)}}) {
        Conf::FrameInfo info;
        info.width = width;
        info.height = height;
        RefPtr<IDataVideo> frame = DataVideoFF::Create(format, info);
        analyzer->Detect(frame);
        EXPECT_EQ(frame->GetWidth(), 320u);
        EXPECT_EQ(frame->GetHeight(), 240u);
    }
}

// Crop-fill: of a wide picture only the 4:3 centre counts, in whatever pixel shape it comes.
TEST(DHSVFrameAnalyzerTest, OnlyTheCentreOfAWidePictureIsCompared)
{
    struct Case
    {
        const char* name;
        unsigned width, height;
        int aspectX, aspectY;
        unsigned band; // columns each side outside the 4:3 centre
    };
    const Case cases[] = {
        {"16:9", 640, 360, 1, 1, 80},
        {"anamorphic 16:9", 720, 576, 64, 45, 90},
        {"21:9 full HD", 2560, 1080, 1, 1, 560},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bands of another colour each time, a centre that changes only at the third frame.
        const auto frame = [&](const Color& centre, const Color& bands, long long time) {
            Conf::FrameInfo info(c.width, c.height, c.aspectX, c.aspectY);
            RefPtr<IDataVideo> made = DataVideoFF::Create(int(PixFmt::BGRA), info);
            made->Fill(centre);
            // Keep two columns clear of the edge of the centre: the scaler blends neighbouring pixels.
            const unsigned keep = c.band - 4;
            for (unsigned y = 0; y < c.height; ++y) {
                std::uint8_t* line = made->GetPlaneData(0) + std::ptrdiff_t(y) * made->GetLineSize(0);
                for (unsigned x = 0; x < c.width; ++x) {
                    if (x >= keep && x < c.width - keep)
                        continue;
                    line[4 * x] = bands.blue;
                    line[4 * x + 1] = bands.green;
                    line[4 * x + 2] = bands.red;
                    line[4 * x + 3] = 255;
                }
            }
            made->SetTimeStamp(time);
            return made;
        };
        const auto analyzer = DHSVFrameAnalyzer::Create(Core::CoreManager::Instance().GetEffectFactory());
        for (RefPtr<IDataVideo> shown :
            {frame({200, 40, 40, 255}, {0, 0, 255, 255}, 0), frame({200, 40, 40, 255}, {0, 255, 0, 255}, 40000),
                frame({0, 160, 160, 255}, {255, 255, 0, 255}, 80000)})
            analyzer->Detect(shown);
        const auto stats = analyzer->GetStatMap();
        ASSERT_EQ(stats.size(), 3u);
        EXPECT_LT(stats.at(40000), 0.5);
        EXPECT_GT(stats.at(80000), 30.0);
    }
}

TEST(DHSVFrameAnalyzerTest, StatisticPeaksAtTheCutOfATwoSceneClip)
{
    const QString path = Klipwerk::Test::TestMedia::generate("two-scenes-hd.mp4",
        {"-f", "lavfi", "-i",
            "testsrc2=s=1280x720:r=25:d=1[a];smptebars=s=1280x720:r=25:d=1[b];[a][b]concat=n=2:v=1:a=0[out0]", "-c:v",
            "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(path.isEmpty());
    const auto reader = ClientAPI::OpenSource(path.toStdString());
    ASSERT_TRUE(reader);
    RefPtr<IStreamVideo> stream
        = Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    ASSERT_TRUE(stream);
    const auto analyzer = DHSVFrameAnalyzer::Create(Core::CoreManager::Instance().GetEffectFactory());
    while (RefPtr<IDataVideo> frame = stream->Read())
        analyzer->Detect(frame);
    const auto stats = analyzer->GetStatMap();
    ASSERT_GE(stats.size(), 49u);
    const auto peak = std::max_element(
        stats.begin(), stats.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(peak->first, 1000000);
    // In percent: the cut lies above the inner analyzer's 0.25 threshold; the first frame scores nothing.
    EXPECT_GT(peak->second, 25.0);
    EXPECT_LE(peak->second, 100.0);
    EXPECT_EQ(stats.begin()->second, 0.0);
    const RefPtr<IFrameProcessor<IDataVideo>> inner = analyzer->GetAnalyzer();
    EXPECT_EQ(inner->GetResult().FindChild("scenes")->GetChildren().size(), 1u);
}
