#include <gtest/gtest.h>

#include <QStringList>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <frameanalyze/DeltaHSVFrameAnalyzer.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <testsupport/TestMedia.h>

using namespace Vorlix;
using namespace Vorlix::Proc;
using Klipwerk::Test::TestMedia;

namespace {

RefPtr<IDataVideo> filled(const Color& color, long long time, int pixelFormat = PixFmt::BGRA)
{
    Conf::FrameInfo info;
    info.width = 64;
    info.height = 48;
    RefPtr<IDataVideo> frame = DataVideoFF::Create(pixelFormat, info);
    frame->Fill(color);
    frame->SetTimeStamp(time);
    return frame;
}

} // namespace

TEST(DeltaHSVFrameAnalyzerTest, ScoresTheChangeBetweenFramesInAnyPixelFormat)
{
    for (const int format : {int(PixFmt::BGRA), int(PixFmt::YUV420P)}) {
        SCOPED_TRACE(format);
        const auto analyzer = DeltaHSVFrameAnalyzer::Create(Core::CoreManager::Instance().GetEffectFactory());
        ASSERT_TRUE(analyzer->Initialize(Core::Property("configuration")));
        for (const auto& [color, time] : {std::pair{Color{255, 0, 0, 255}, 0LL}, {Color{255, 0, 0, 255}, 40000LL},
                 {Color{0, 0, 80, 255}, 80000LL}}) {
            RefPtr<IDataVideo> frame = filled(color, time, format);
            analyzer->Detect(frame);
        }
        const auto stats = analyzer->GetStatMap();
        ASSERT_EQ(stats.size(), 3u);
        EXPECT_EQ(stats.at(0), 0.0);
        EXPECT_NEAR(stats.at(40000), 0.0, 0.02);
        EXPECT_GT(stats.at(80000), 0.3);
        const Core::Property result = analyzer->GetResult();
        const Core::Property* scenes = result.FindChild("scenes");
        ASSERT_NE(scenes, nullptr);
        ASSERT_EQ(scenes->GetChildren().size(), 1u);
        EXPECT_EQ(scenes->GetChildren().front().FindChild("time")->GetInt(), 80000);
    }
}

TEST(DeltaHSVFrameAnalyzerTest, RefusesAThresholdOutsideZeroToOne)
{
    const auto analyzer = DeltaHSVFrameAnalyzer::Create(Core::CoreManager::Instance().GetEffectFactory());
    Core::Property configuration("configuration");
    configuration.SetChild("threshold", 1.5);
    EXPECT_FALSE(analyzer->Initialize(configuration));
    configuration.SetChild("threshold", 0.5);
    EXPECT_TRUE(analyzer->Initialize(configuration));
}

TEST(DeltaHSVFrameAnalyzerTest, PeaksAtTheCutOfATwoSceneClip)
{
    // One second of a moving test picture, then one second of colour bars.
    const QString path = TestMedia::generate("two-scenes.mp4",
        {"-f", "lavfi", "-i",
            "testsrc2=s=640x360:r=25:d=1[a];smptebars=s=640x360:r=25:d=1[b];[a][b]concat=n=2:v=1:a=0[out0]", "-c:v",
            "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(path.isEmpty());
    const auto reader = ClientAPI::OpenSource(path.toStdString());
    ASSERT_TRUE(reader);
    RefPtr<IStreamVideo> stream = Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    ASSERT_TRUE(stream);
    const auto analyzer = DeltaHSVFrameAnalyzer::Create(Core::CoreManager::Instance().GetEffectFactory());
    while (RefPtr<IDataVideo> frame = stream->Read())
        analyzer->Detect(frame);
    const auto stats = analyzer->GetStatMap();
    ASSERT_GE(stats.size(), 49u);
    const auto peak = std::max_element(
        stats.begin(), stats.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(peak->first, 1000000);
}
