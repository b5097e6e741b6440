#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <corebase/Exception.h>
#include <libSettings/SettingsComposition.h>
#include <mediahub/CoreManager.h>
#include <mediahub/ILayerEffect.h>
#include <procbase/ImplNames.h>
#include <procbase/ProcessingError.h>

#include "CompositionTestStreams.h"

using namespace CompositionTest;

namespace {

RefPtr<ISmartMapVideo> videoMap()
{
    RefPtr<ISmartMapVideo> map
        = Core::CoreManager::Instance().GetFilterFactory()->CreateSmartMapVideo(ImplNames::DEFAULT);
    map->SetCanvas(Conf::FrameInfo(8, 4), 40000);
    return map;
}

struct Shown
{
    long long time;
    long long duration;
    Pixel pixel;
};

std::vector<Shown> readAll(const RefPtr<IStreamVideo>& stream)
{
    std::vector<Shown> shown;
    while (RefPtr<IDataVideo> frame = stream->Read())
        shown.push_back({frame->GetTimeStamp(), frame->GetDuration(), pixelOf(frame)});
    return shown;
}

// Records the effect-local times and layer counts it is given.
class RecordingEffect final : public RefCountImpl<IEffectVideoLayers>
{
public:
    unsigned GetClassId() const override { return 0x7fff; }
    void SetSettings(const Settings&) override { }
    bool IsAnimated() const override { return true; }
    void ProcessLayers(std::vector<RefPtr<IDataVideo>>& layers, long long localTime) override
    {
        seen.emplace_back(localTime, static_cast<int>(layers.size()));
    }
    std::vector<std::pair<long long, int>> seen;
};

// Frames of 100 ms, frame i with blue = i; reading frame `failing` throws once, and reading goes on
// after it.
class FailingOnceVideo final : public TestStreamBase<IStreamVideo>
{
public:
    FailingOnceVideo(int count, int failing)
        : m_frames(count, 100000, 1)
        , m_failing(failing)
    { }
    long long GetDuration() const override { return m_frames.GetDuration(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_frames.RequestSeek(time, context); }
    void DoSeek() override { m_frames.DoSeek(); }
    RefPtr<IDataVideo> Read() override
    {
        RefPtr<IDataVideo> frame = m_frames.Read();
        if (frame && frame->GetTimeStamp() == m_failing * 100000LL && !m_failed) {
            m_failed = true;
            VORLIX_THROW_CODE(ProcessingError, "A damaged frame", -1);
        }
        return frame;
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

private:
    IndexedVideo m_frames;
    int m_failing;
    bool m_failed = false;
};

// Frames as IndexedVideo gives them, counting seeks and reads where another thread can see them.
class CountedVideo final : public TestStreamBase<IStreamVideo>
{
public:
    CountedVideo(int count, long long frameUs, std::uint8_t tag)
        : m_frames(count, frameUs, tag)
    { }
    long long GetDuration() const override { return m_frames.GetDuration(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_frames.RequestSeek(time, context); }
    void DoSeek() override
    {
        m_frames.DoSeek();
        ++sought;
    }
    RefPtr<IDataVideo> Read() override
    {
        RefPtr<IDataVideo> frame = m_frames.Read();
        read += frame ? 1 : 0;
        return frame;
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

    std::atomic<int> sought {0};
    std::atomic<int> read {0};

private:
    IndexedVideo m_frames;
};

// Polls until `condition` holds, for at most five seconds.
template <class Condition> bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

long long blueAt(const RefPtr<ISmartMapVideo>& map, long long time)
{
    map->RequestSeek(time, nullptr);
    map->DoSeek();
    RefPtr<IDataVideo> frame = map->Read();
    return frame ? pixelOf(frame).b : -1;
}

} // namespace

TEST(SmartMapVideoTest, PlacementsShowAtTheirStartWithTransparentGaps)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    // Frames of 100 ms: tag 1 over [0, 300 ms), tag 2 over [500 ms, 700 ms).
    auto first = map->AddStream(new IndexedVideo(3, 100000, 1), 0, 0);
    auto second = map->AddStream(new IndexedVideo(2, 100000, 2), 500000, 0);
    EXPECT_EQ(map->GetDuration(), 700000);

    const std::vector<Shown> shown = readAll(map);
    const std::vector<Shown> expected = {
        {0, 100000, {0, 1, 0, 255}},
        {100000, 100000, {1, 1, 0, 255}},
        {200000, 100000, {2, 1, 0, 255}},
        {300000, 200000, {0, 0, 0, 0}}, // the gap: one transparent frame up to the next start
        {500000, 100000, {0, 2, 0, 255}},
        {600000, 100000, {1, 2, 0, 255}},
    };
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].time, expected[i].time);
        EXPECT_EQ(shown[i].duration, expected[i].duration);
        EXPECT_EQ(shown[i].pixel, expected[i].pixel);
    }
}

TEST(SmartMapVideoTest, HigherZLiesOnTopAndCadenceIsTheUnionOfFrameTimes)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto below = map->AddStream(new IndexedVideo(2, 100000, 1), 0, 5);
    // Frames of 60 ms starting at 30 ms, above.
    auto above = map->AddStream(new IndexedVideo(2, 60000, 2), 30000, 6);
    const std::vector<Shown> shown = readAll(map);
    std::vector<long long> times;
    for (const Shown& s : shown)
        times.push_back(s.time);
    EXPECT_EQ(times, (std::vector<long long> {0, 30000, 90000, 100000, 150000}));
    EXPECT_EQ(shown[1].pixel, (Pixel {0, 2, 0, 255}));
    EXPECT_EQ(shown[3].pixel, (Pixel {1, 2, 0, 255})) << "the upper layer covers the lower one";
    EXPECT_EQ(shown[4].pixel, (Pixel {1, 1, 0, 255}));

    // Lowering the z value brings the other layer up.
    above->SetZValue(4);
    map->RequestSeek(40000, nullptr);
    map->DoSeek();
    EXPECT_EQ(pixelOf(map->Read()), (Pixel {0, 1, 0, 255}));
}

TEST(SmartMapVideoTest, ReleasingAHandleRemovesItsPlacement)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto kept = map->AddStream(new IndexedVideo(2, 100000, 1), 0, 0);
    auto dropped = map->AddStream(new IndexedVideo(5, 100000, 2), 0, 1);
    EXPECT_EQ(map->GetDuration(), 500000);
    dropped = nullptr;
    EXPECT_EQ(map->GetStreamCount(), 1);
    EXPECT_EQ(map->GetDuration(), 200000);
    EXPECT_EQ(pixelOf(map->Read()), (Pixel {0, 1, 0, 255}));

    auto effect = map->AddEffect(new RecordingEffect(), 0, 100000);
    EXPECT_EQ(map->GetEffectCount(), 1);
    effect = nullptr;
    EXPECT_EQ(map->GetEffectCount(), 0);
    kept = nullptr;
    EXPECT_EQ(map->GetDuration(), 0);
    EXPECT_FALSE(map->Read());
}

TEST(SmartMapVideoTest, EffectsSeeLocalTimeOverTheirSpan)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto a = map->AddStream(new IndexedVideo(10, 100000, 1), 0, 0);
    auto b = map->AddStream(new IndexedVideo(10, 100000, 2), 0, 1);
    RefPtr<RecordingEffect> effect(new RecordingEffect());
    auto placed = map->AddEffect(effect, 200000, 600000);
    readAll(map);
    // Animated effects are sampled at least every canvas step (40 ms) over [200 ms, 600 ms), and at
    // every frame change: 200, 240, 280, 300, 340, 380, 400, ... 580 ms.
    ASSERT_EQ(effect->seen.size(), 12u);
    EXPECT_EQ(effect->seen.front(), std::make_pair(0LL, 2));
    EXPECT_EQ(effect->seen[6], std::make_pair(500000LL, 2)) << "400 ms of 200..600 ms is half way";
    EXPECT_EQ(effect->seen.back().first, 950000);

    EXPECT_THROW(map->AddEffect(effect, 5, 5), Vorlix::InvalidArgumentException);
    EXPECT_THROW(map->AddStream(nullptr, 0, 0), Vorlix::InvalidArgumentException);
}

TEST(SmartMapVideoTest, SeekingReadsFromTheCoveringFrames)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto a = map->AddStream(new IndexedVideo(10, 100000, 1), 250000, 0);
    map->RequestSeek(480000, nullptr);
    map->DoSeek();
    EXPECT_EQ(map->GetPosition(), 480000);
    RefPtr<IDataVideo> frame = map->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTimeStamp(), 480000);
    EXPECT_EQ(pixelOf(frame), (Pixel {2, 1, 0, 255})) << "local 230 ms lies in frame 2";
    EXPECT_EQ(frame->GetDuration(), 70000) << "up to the end of that frame at 550 ms";
}

TEST(SmartMapVideoTest, TranslucentLayersCompositeSourceOverWithOrWithoutBlender)
{
    for (bool blender : {false, true}) {
        SCOPED_TRACE(blender);
        RefPtr<ISmartMapVideo> map = videoMap();
        auto lower = map->AddStream(new IndexedVideo(1, 100000, 200), 0, 0);
        // Black at alpha 128 over opaque green 200.
        auto upper = map->AddStream(new IndexedVideo(1, 100000, 0, 8, 4, 128), 0, 1);
        RefPtr<IMappedEffect> blend;
        if (blender)
            blend = map->AddEffect(Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectVideo(
                                       SettingsEffectImageBlender::CLASS_ID, ImplNames::OGL, nullptr),
                0, 100000);
        RefPtr<IDataVideo> frame = map->Read();
        EXPECT_EQ(pixelOf(frame, 5, 3), (Pixel {0, 100, 0, 255}));
    }
}

// Placements are read ahead of the map: what was read ahead must never show after the map or the
// placement moved.
TEST(SmartMapVideoTest, FramesReadAheadGoWhenTheMapSeeksOrThePlacementMoves)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto placed = map->AddStream(new IndexedVideo(50, 100000, 1), 0, 0);
    EXPECT_EQ(pixelOf(map->Read()).b, 0);
    EXPECT_EQ(pixelOf(map->Read()).b, 1);
    struct Step
    {
        const char* what;
        long long seek, start;
        int blue;
    } const steps[] = {
        {"forward", 2500000, 0, 25},
        {"back", 700000, 0, 7},
        {"moved later", 700000, 300000, 4},
        {"moved earlier", 700000, -1000000, 17},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Two reads fill the queue from where the map stands.
        map->Read();
        map->Read();
        placed->SetStartTime(step.start);
        EXPECT_EQ(blueAt(map, step.seek), step.blue);
        RefPtr<IDataVideo> next = map->Read();
        ASSERT_TRUE(next);
        EXPECT_EQ(pixelOf(next).b, step.blue + 1);
    }
    // A placement read up to where it starts covering, then left and met again further on.
    auto later = map->AddStream(new IndexedVideo(10, 100000, 2), 3000000, 1);
    EXPECT_EQ(blueAt(map, 2900000), 39);
    for (int blue : {0, 1, 2}) {
        RefPtr<IDataVideo> frame = map->Read();
        EXPECT_EQ(pixelOf(frame), (Pixel {blue, 2, 0, 255}));
    }
    EXPECT_EQ(blueAt(map, 2000000), 30);
    EXPECT_EQ(blueAt(map, 3500000), 5);
    map->ReleaseInternalData();
    EXPECT_EQ(blueAt(map, 3300000), 3);
    EXPECT_EQ(pixelOf(map->Read()).b, 4);
}

TEST(SmartMapVideoTest, WhatReadingAPlacementThrowsComesInOrder)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto placed = map->AddStream(new FailingOnceVideo(10, 3), 0, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixelOf(map->Read()).b, i);
    EXPECT_THROW(map->Read(), ProcessingError);
    // The damaged frame leaves a transparent stretch up to the next one.
    RefPtr<IDataVideo> gap = map->Read();
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->GetTimeStamp(), 300000);
    EXPECT_EQ(pixelOf(gap).a, 0);
    EXPECT_EQ(pixelOf(map->Read()).b, 4);
    // Taken off while frames wait in its queue.
    placed = nullptr;
    EXPECT_EQ(map->GetDuration(), 0);
}

// A decoder sought into a file may decode a long way to its first frame: the next placement to
// come is sought and read while the map still shows what lies before it.
TEST(SmartMapVideoTest, TheNextPlacementIsReadBeforeItStarts)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto first = map->AddStream(new IndexedVideo(10, 100000, 1), 0, 0);
    RefPtr<CountedVideo> upcoming(new CountedVideo(5, 100000, 2));
    auto second = map->AddStream(upcoming, 500000, 1);
    auto third = map->AddStream(new CountedVideo(5, 100000, 3), 800000, 1);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const int readBefore = upcoming->read;
        EXPECT_EQ(pixelOf(map->Read()), (Pixel {0, 1, 0, 255}));
        EXPECT_TRUE(eventually([&] { return upcoming->sought == pass && upcoming->read > readBefore; }))
            << "sought and read ahead from its start";
        for (int blue = 1; blue < 5; ++blue)
            EXPECT_EQ(pixelOf(map->Read()), (Pixel {static_cast<std::uint8_t>(blue), 1, 0, 255}));
        for (int blue = 0; blue < 3; ++blue)
            EXPECT_EQ(pixelOf(map->Read()), (Pixel {static_cast<std::uint8_t>(blue), 2, 0, 255}));
        EXPECT_EQ(upcoming->sought, pass) << "not sought again where it starts";
        // Back before it: read ahead afresh.
        map->RequestSeek(0, nullptr);
        map->DoSeek();
    }
}
