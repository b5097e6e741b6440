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
