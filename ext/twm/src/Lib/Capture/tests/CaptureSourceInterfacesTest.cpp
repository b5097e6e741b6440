#include <stdexcept>

#include <gtest/gtest.h>

#include <formatconf/Statistics.h>

#include "Capture/CaptureSource/CaptureSourceCutter.h"
#include "Capture/CaptureSource/CaptureSourceDurationCorrector.h"
#include "Capture/CaptureSource/CaptureSourcePreview.h"
#include "Capture/CaptureSource/CaptureSourceQueue.h"
#include "Capture/CaptureSource/CaptureSourceRegistry.h"
#include "ScriptedSources.h"
#include "SyntheticSources.h"

using namespace CaptureTest;

namespace {

std::shared_ptr<CaptureClock> startedClock(long long startUs)
{
    auto clock = std::make_shared<CaptureClock>(std::make_shared<Time::ManualChronometer>(startUs));
    clock->Start();
    return clock;
}

std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "no logic error";
}

} // namespace

TEST(CaptureSourceInterfaces, LiveSourcesAnswerTheStreamDefaults)
{
    auto clock = startedClock(1000);
    Synthetic::FrameGenerator::Options unpaced;
    unpaced.paced = false;
    SP<Synthetic::FrameGenerator> source(new Synthetic::FrameGenerator(clock, unpaced));
    const Core::Property statistic = source->GetStatistic();
    EXPECT_EQ(statistic.GetName(), Core::GetRootItem().GetName());
    ASSERT_EQ(statistic.GetChildren().size(), 1u);
    EXPECT_EQ(statistic.GetChildren().front().GetName(), "GetStatistic");
    EXPECT_EQ(source->GetSettings().GetName(), "");
    EXPECT_FALSE(source->GetSeekResult());
    EXPECT_FALSE(source->IsTerminated());

    source->StartCapture();
    ASSERT_TRUE(source->Read());
    EXPECT_GT(source->GetDuration(), 0);
    EXPECT_EQ(source->GetPosition(), source->GetDuration());
    // The generic read is the typed one.
    EXPECT_TRUE(source->ReadStream());
    source->StopCapture();
    EXPECT_FALSE(source->Read());
}

TEST(CaptureSourceInterfaces, WrappersForwardToTheInnermostSource)
{
    auto clock = startedClock(1000);
    SP<ScriptedVideo> source(new ScriptedVideo());
    source->duration = 4321;
    source->settings = Core::Property("innermost");
    SP<IBrightloomSource> chain(new CaptureSourceDurationCorrector<IBrightloomSource>(source));
    chain = new CaptureSourceCutter<IBrightloomSource>(chain, clock);
    chain = new CaptureSourcePreview<IBrightloomSource>(chain, "preview");
    chain = new CaptureSourceQueue<IBrightloomSource>(chain, 3);

    EXPECT_EQ(chain->GetSettings().GetName(), "innermost");
    EXPECT_EQ(chain->GetDuration(), 4321);
    EXPECT_EQ(chain->GetPosition(), 4321);
    EXPECT_EQ(chain->GetCapturingRect(), QRect(1, 2, 30, 40));
    EXPECT_FALSE(chain->IsCapturing());
    chain->StartCapture();
    EXPECT_TRUE(source->IsCapturing());
    EXPECT_TRUE(chain->IsCapturing());
    chain->StopCapture();
    EXPECT_EQ(source->stops, 1);
}

TEST(CaptureSourceInterfaces, GenericReadOfAWrapperGivesTheWrappersPacket)
{
    auto clock = startedClock(100000);
    SP<ScriptedVideo> source(new ScriptedVideo());
    source->Push(MakeFrame(105000, 33000));
    SP<IBrightloomSource> cutter(new CaptureSourceCutter<IBrightloomSource>(source, clock));
    RefPtr<Proc::IData> packet = cutter->ReadStream();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->GetTimeStamp(), 5000);
}

TEST(CaptureSourceInterfaces, MissingPartsAreProgrammingErrors)
{
    auto clock = startedClock(1000);
    EXPECT_EQ(messageOf([&] {
        SP<IAudioCaptureSource>(new CaptureSourceCutter<IAudioCaptureSource>(nullptr, clock));
    }).rfind("CaptureSourceProxyBase::m_source == NULL\n", 0),
        0u);
    SP<ScriptedAudio> source(new ScriptedAudio());
    EXPECT_EQ(messageOf([&] {
        SP<IAudioCaptureSource>(new CaptureSourceCutter<IAudioCaptureSource>(source, nullptr));
    }).rfind("NotNull can not initialized by null\n", 0),
        0u);
}

TEST(CaptureSourceInterfaces, RegistryKeepsTheLastSourceOfAName)
{
    std::atomic<int> destroyed {0};
    CaptureSourceRegistry registry;
    SP<ScriptedVideo> camera(new ScriptedVideo());
    SP<IBrightloomSource> preview(new CaptureSourcePreview<IBrightloomSource>(camera, "WEBCAMERA"));
    registry.AddSource("WEBCAMERA", SP<ICaptureSource>(new ScriptedVideo(&destroyed)));
    registry.AddSource("WEBCAMERA", preview);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(registry.GetSource<ICaptureSource>("WEBCAMERA").get(), static_cast<ICaptureSource*>(preview.get()));
    EXPECT_TRUE(registry.GetSource<CaptureSourcePreview<IBrightloomSource>>("WEBCAMERA"));
    EXPECT_FALSE(registry.GetSource<ICaptureSource>("SCREEN"));

    registry.AddSource("MICROPHONE", SP<ICaptureSource>(new ScriptedAudio()));
    EXPECT_TRUE(registry.GetSource<IAudioCaptureSource>("MICROPHONE"));
    EXPECT_FALSE(registry.GetSource<CaptureSourcePreview<IBrightloomSource>>("MICROPHONE"));
    EXPECT_FALSE(registry.GetSource<IBrightloomSource>("MICROPHONE"));
}

TEST(CaptureSourceInterfaces, ReleasingTheOuterWrapperFreesTheChain)
{
    auto clock = startedClock(1000);
    std::atomic<int> destroyed {0};
    SP<IBrightloomSource> chain(new ScriptedVideo(&destroyed));
    chain = new CaptureSourcePreview<IBrightloomSource>(chain, "preview");
    chain = new CaptureSourceCutter<IBrightloomSource>(chain, clock);
    chain = new CaptureSourceDurationCorrector<IBrightloomSource>(chain);
    chain = new CaptureSourceQueue<IBrightloomSource>(chain, 30);
    EXPECT_EQ(chain->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    chain.reset();
    EXPECT_EQ(destroyed, 1);
}
