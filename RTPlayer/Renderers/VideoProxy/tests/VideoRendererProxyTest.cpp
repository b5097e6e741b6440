#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <rtvideoproxy/VideoRendererProxy.h>

#include "CpuEffects.h"

using namespace Vorlix;
using namespace Vorlix::Player;
using Klipwerk::Test::CpuEffectFactory;
using Klipwerk::Test::PixelAt;
using Klipwerk::Test::Rgba;
using Klipwerk::Test::SolidFrame;

namespace {

constexpr unsigned Width = 1000;

// Remembers what it was last asked to show.
class RecordingRenderer final : public RefCountImpl<IVideoRenderer>
{
public:
    void DisplayImage(RefPtr<Proc::IDataVideo> frame) override { shown.push_back(frame); }
    void DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment) override
    {
        overlay = frame;
        overlayAlignment = alignment;
    }
    void PrepareForRender(unsigned, unsigned) override { }

    std::vector<RefPtr<Proc::IDataVideo>> shown;
    RefPtr<Proc::IDataVideo> overlay;
    int overlayAlignment = 0;
};

// Plays the engine's part: frame steps are queued like its control jobs (a newer one replaces a queued
// one) and, when run, move over a strip of frames and show the frame reached.
class StripEngine final : public RefCountImpl<IPlayerControl>
{
public:
    explicit StripEngine(int frameCount)
    {
        for (int i = 0; i < frameCount; ++i)
            frames.push_back(SolidFrame(PixFmt::BGRA, Width, 2, static_cast<std::uint8_t>(i * 10), 0, 0, i));
    }

    void Start() override { }
    void Stop() override { }
    void GoToNextFrame() override { queue(+1); }
    void GoToPrevFrame() override { queue(-1); }
    void GoToFirstFrame() override { }
    void GoToLastFrame() override { }
    void DisableSync(bool) override { }
    void SetPosition(long long) override { }
    void RereadLastImageAndDisplay() override { }

    // Runs the queued steps one after the other, as the job thread would.
    void runQueued()
    {
        while (!queued.empty()) {
            const int step = queued.front();
            queued.pop_front();
            const int next = index + step;
            if (next < 0 || next >= static_cast<int>(frames.size()))
                continue;
            index = next;
            if (proxy)
                proxy->DisplayImage(frames[index]);
        }
    }
    void show(int i)
    {
        index = i;
        proxy->DisplayImage(frames[index]);
    }

    std::vector<RefPtr<Proc::IDataVideo>> frames;
    std::deque<int> queued;
    int index = 0;
    VideoRendererProxy* proxy = nullptr;

private:
    void queue(int step)
    {
        queued.clear();
        queued.push_back(step);
    }
};

class VideoRendererProxyTest : public ::testing::Test
{
protected:
    VideoRendererProxyTest()
        : target(new RecordingRenderer)
        , engine(new StripEngine(10))
        , factory(new CpuEffectFactory)
        , proxy(new VideoRendererProxy(target, engine, factory))
    {
        engine->proxy = proxy.get();
        engine->show(5);
    }
    ~VideoRendererProxyTest() override { engine->proxy = nullptr; }

    // Index of the frame the target shows now; -1 for an empty picture.
    int shownIndex() const
    {
        const RefPtr<Proc::IDataVideo>& frame = target->shown.back();
        return frame ? static_cast<int>(frame->GetTimeStamp()) : -1;
    }

    RefPtr<RecordingRenderer> target;
    RefPtr<StripEngine> engine;
    RefPtr<CpuEffectFactory> factory;
    RefPtr<VideoRendererProxy> proxy;
};

} // namespace

TEST_F(VideoRendererProxyTest, FrameWithoutDragPassesThroughUnchanged)
{
    ASSERT_EQ(target->shown.size(), 1u);
    EXPECT_EQ(target->shown.back(), engine->frames[5]);
    EXPECT_EQ(proxy->GetState(), VideoRendererProxy::NoDrag);
    EXPECT_TRUE(engine->queued.empty());

    proxy->DisplayOverlayImage(engine->frames[1], IVideoRenderer::AlignCenter);
    EXPECT_EQ(target->overlay, engine->frames[1]);
}

// Releasing a drag: a quarter of the width or more keeps the neighbour, less steps back.
TEST_F(VideoRendererProxyTest, ReleaseKeepsNeighbourFromAQuarterOfTheWidth)
{
    struct Row
    {
        int offset;
        int expectedFrame;
    };
    const Row rows[] = {
        {-250, 6},
        {-249, 5},
        {250, 4},
        {249, 5},
        {-1000, 6},
        {1, 5},
        {-1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        engine->show(5);
        proxy->SetFrameOffset(row.offset);
        EXPECT_EQ(
            proxy->GetState(), row.offset < 0 ? VideoRendererProxy::LeftRequested : VideoRendererProxy::RightRequested);
        engine->runQueued();
        EXPECT_EQ(
            proxy->GetState(), row.offset < 0 ? VideoRendererProxy::LeftReceived : VideoRendererProxy::RightReceived);
        proxy->FinishFrameOffset();
        engine->runQueued();
        EXPECT_EQ(proxy->GetState(), VideoRendererProxy::NoDrag);
        EXPECT_EQ(engine->index, row.expectedFrame);
        EXPECT_EQ(shownIndex(), row.expectedFrame);
    }
}

// Steps the proxy asks for in a row must all reach the engine, even though the engine's queue lets a
// newer step replace a queued one.
TEST_F(VideoRendererProxyTest, StepsAreNotLostInTheEngineQueue)
{
    // Left then right: the next frame is undone and the previous one fetched (two steps back).
    proxy->SetFrameOffset(-10);
    engine->runQueued();
    ASSERT_EQ(engine->index, 6);
    proxy->SetFrameOffset(10);
    EXPECT_EQ(proxy->GetState(), VideoRendererProxy::RightRequested);
    engine->runQueued();
    EXPECT_EQ(engine->index, 4);
    proxy->SetFrameOffset(300);
    proxy->FinishFrameOffset();
    engine->runQueued();
    EXPECT_EQ(engine->index, 4);
    EXPECT_EQ(shownIndex(), 4);

    // Back to zero before the engine ran the first step: it must end where it started.
    engine->show(5);
    proxy->SetFrameOffset(-10);
    proxy->SetFrameOffset(0);
    EXPECT_EQ(proxy->GetState(), VideoRendererProxy::NoDrag);
    engine->runQueued();
    EXPECT_EQ(engine->index, 5);
    EXPECT_EQ(shownIndex(), 5);

    // Left, right, left, before anything ran: one step forward in all.
    proxy->SetFrameOffset(-10);
    proxy->SetFrameOffset(10);
    proxy->SetFrameOffset(-20);
    engine->runQueued();
    EXPECT_EQ(engine->index, 6);
    EXPECT_EQ(proxy->GetState(), VideoRendererProxy::LeftReceived);
    proxy->FinishFrameOffset();
    engine->runQueued();
    EXPECT_EQ(engine->index, 5);
    EXPECT_EQ(shownIndex(), 5);
}

TEST_F(VideoRendererProxyTest, FarReleaseBeforeTheNeighbourArrivedShowsNothingUntilItDoes)
{
    proxy->SetFrameOffset(-300);
    proxy->FinishFrameOffset();
    EXPECT_EQ(shownIndex(), -1);
    engine->runQueued();
    EXPECT_EQ(shownIndex(), 6);
    EXPECT_EQ(engine->index, 6);
}

// The dragged frame lies `offset` pixels to the right over the neighbour, with two-pixel grey lines
// hugging its edges; only frames not yet in BGRA are converted.
TEST(VideoRendererProxyMerge, DraggedFrameOverNeighbourWithEdgeLines)
{
    RefPtr<CpuEffectFactory> factory(new CpuEffectFactory);
    const Rgba grey {128, 128, 128, 255};
    const Rgba red {200, 0, 0, 255};
    const Rgba blue {0, 0, 200, 255};

    struct Row
    {
        int offset;
        int x;
        Rgba expected;
    };
    const Row rows[] = {
        {-100, 0, red},
        {-100, 299, red},
        {-100, 300, grey},
        {-100, 301, grey},
        {-100, 302, blue},
        {-100, 399, blue},
        {50, 0, blue},
        {50, 47, blue},
        {50, 48, grey},
        {50, 49, grey},
        {50, 50, red},
        {50, 399, red},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.offset << " at " << row.x);
        // The base needs converting, the neighbour does not.
        RefPtr<Proc::IDataVideo> base = SolidFrame(PixFmt::RGBA, 400, 3, 200, 0, 0);
        RefPtr<Proc::IDataVideo> neighbour = SolidFrame(PixFmt::BGRA, 400, 3, 0, 0, 200);
        factory->conversions = 0;
        RefPtr<Proc::IDataVideo> merged = VideoRendererProxy::MergeFrames(neighbour, base, row.offset, factory);
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->GetPixelFormat(), PixFmt::BGRA);
        EXPECT_EQ(factory->conversions, 1);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(PixelAt(*merged, row.x, y), row.expected);
        // The caller's frames are left as they were.
        EXPECT_EQ(base->GetPixelFormat(), PixFmt::RGBA);
    }

    RefPtr<Proc::IDataVideo> base = SolidFrame(PixFmt::BGRA, 400, 3, 200, 0, 0);
    EXPECT_EQ(VideoRendererProxy::MergeFrames(nullptr, base, 0, factory), base);
    EXPECT_FALSE(VideoRendererProxy::MergeFrames(nullptr, nullptr, 10, factory));
    // Without a neighbour the uncovered side stays transparent.
    RefPtr<Proc::IDataVideo> alone = VideoRendererProxy::MergeFrames(nullptr, base, 100, factory);
    EXPECT_EQ(PixelAt(*alone, 10, 1), (Rgba {0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(*alone, 150, 1), red);
}
