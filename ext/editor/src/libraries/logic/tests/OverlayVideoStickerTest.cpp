#include "OverlayStickerTestSupport.h"

#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Overlay/StreamSeekCache.h"
#include "Overlay/VideoOverlayController.h"

#include <RelativeTimeMediator.h>
#include <VideoItem/VideoItem.h>
#include <procbase/FilterException.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <memory>
#include <stdexcept>
#include <vector>

using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;
using Controller = VideoOverlayController;
using StickerTest::CountingStream;

namespace {

Controller::Timings timingsOf(std::string const& itemData, long long duration)
{
    Controller::ItemData const data = Controller::parseItemData(itemData);
    return Controller::Timings {duration, data.intro, data.loop, data.outro, data.count};
}

} // namespace

TEST(VideoStickerItemData, PairsAreReadByExactKeyAndBadValuesReadAsZero)
{
    struct Case
    {
        std::string text;
        std::string resource;
        long long intro, loop, outro;
        int count;
    };
    Case const cases[] = {
        {"resource=abc;intro=1000;loop=2000;outro=1000;count=6", "abc", 1000, 2000, 1000, 6},
        {"", "", 0, 0, 0, 0},
        // Parts with no "=" or two of them count for nothing; the last of a key wins.
        {"resource=a=b=c;intro;loop=5;loop=7;=3", "", 0, 7, 0, 0},
        {"Resource=abc;intro=10ms;count=3.5", "", 0, 0, 0, 0},
        // Negative lengths and counts read as 0.
        {"resource=x;intro=-1000;loop=-2000;outro=-1;count=-4", "x", 0, 0, 0, 0},
        {"resource=über;;outro=9", "über", 0, 0, 9, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Controller::ItemData const data = Controller::parseItemData(c.text);
        EXPECT_EQ(data.resource, c.resource);
        EXPECT_EQ(data.intro, c.intro);
        EXPECT_EQ(data.loop, c.loop);
        EXPECT_EQ(data.outro, c.outro);
        EXPECT_EQ(data.count, c.count);
    }
}

TEST(VideoStickerMapping, ItemTimesFallOnIntroLoopsAndOutroOfTheStream)
{
    long long const S = 4000000;
    std::string const parts = "resource=abc;intro=1000;loop=2000;outro=1000";
    struct Case
    {
        std::string data;
        long long duration, time, position;
    };
    Case const cases[] = {
        // Four loops fit at natural speed.
        {parts + ";count=0", 10000, 500, 500000},
        {parts + ";count=0", 10000, 3500, 1500000},
        {parts + ";count=0", 10000, 9500, 3500000},
        {parts + ";count=0", 10000, 10000, 4000000},
        // Six loops squeezed into the same life: k = 10000 / 14000.
        {parts + ";count=6", 10000, 500, 700000},
        {parts + ";count=6", 10000, 2000, 2800000},
        {parts + ";count=6", 10000, 9500, 3300000},
        // Too short for a loop: intro and outro stretched by 1.5, the loop never shows.
        {parts + ";count=0", 3000, 1000, 667000},
        {parts + ";count=0", 3000, 2000, 3333000},
        // No life: the middle of the stream.
        {parts, 0, 500, 2000000},
        {parts, -10, 500, 2000000},
        // Intro and outro longer than the life: no negative loop count, the parts are squeezed by 1/8.
        {"intro=2000;loop=1000;outro=2000", 500, 100, 640000},
        // A negative intro counts as none.
        {"intro=-1000;loop=2000;outro=1000", 10000, 500, 600000},
        // Only a loop, longer than the life and no count: laid linearly over the life.
        {"loop=2000", 1000, 500, 2000000},
        {"loop=2000", 1000, 1000, 4000000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.data << " over " << c.duration << " at " << c.time);
        EXPECT_EQ(Controller::mapCurrentTime(timingsOf(c.data, c.duration), c.time, S), c.position);
    }

    // Timings that did not come through the item data: negative parts and counts count as 0.
    struct Direct
    {
        Controller::Timings timings;
        long long time, position;
    };
    Direct const direct[] = {
        {{500, 2000, 1000, 2000, -4}, 100, 640000},
        {{10000, -1000, 2000, 1000, 0}, 500, 600000},
        {{10000, 1000, 2000, -1000, -1}, 9500, 3401333},
    };
    for (Direct const& c : direct) {
        SCOPED_TRACE(testing::Message() << "count " << c.timings.count << " at " << c.time);
        EXPECT_EQ(Controller::mapCurrentTime(c.timings, c.time, S), c.position);
    }
}

TEST(VideoStickerResources, EveryVideoItemNamesItsResource)
{
    Overlay::Preset preset;
    auto add = [&preset](Overlay::Item::Type type, std::string const& text) {
        Overlay::Item item;
        item.type = type;
        item.text = text;
        preset.items.push_back(item);
    };
    add(Overlay::Item::Video, "resource=abc;loop=2000");
    add(Overlay::Item::Video, "resource=abc");
    add(Overlay::Item::Video, "loop=1000");
    add(Overlay::Item::Text, "resource=text");
    add(Overlay::Item::Svg, "resource=svg");
    EXPECT_EQ(Controller::availableResources(&preset), (std::set<std::string> {"", "abc"}));
    EXPECT_TRUE(Controller::availableResources(nullptr).empty());
}

TEST(StreamSeekCache, ShortStepsForwardAreReadAndOthersSeekTheSource)
{
    struct Step
    {
        long long time;
        int seeks; // of the source, so far
        long long shownStart; // start of the frame the cache then holds
    };
    // Frames are 40 ms long. A step reads on while (target - held start) + 40 ms stays below 2 s.
    Step const steps[] = {
        {100000, 1, 80000}, // nothing held yet: seek
        {110000, 1, 80000}, // inside the held frame
        {1000000, 1, 1000000}, {2959999, 1, 2920000}, // 1 959 999 + 40 000 = 1 999 999: still a read
        {4880000, 2, 4880000}, // 2 000 000: a seek
        {4870000, 3, 4840000}, // back
        {4840000, 3, 4840000}, // the held frame's own start
        {9000000, 4, 9000000}, // far ahead
    };
    auto* source = new CountingStream(20000000);
    RefPtr<Proc::IStreamVideo> const counted(source);
    RefPtr<Proc::IStreamVideo> const cache(new StreamSeekCache(counted));
    for (Step const& step : steps) {
        SCOPED_TRACE(step.time);
        cache->RequestSeek(step.time, nullptr);
        cache->DoSeek();
        RefPtr<Proc::IDataVideo> const frame = cache->Read();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetTimeStamp(), step.shownStart);
        EXPECT_EQ(cache->GetPosition(), step.shownStart);
        EXPECT_EQ(source->seeks, step.seeks);
        // Reading again gives the same frame and asks nothing of the source.
        int const reads = source->reads;
        EXPECT_EQ(cache->Read(), frame);
        EXPECT_EQ(source->reads, reads);
    }
}

TEST(StreamSeekCache, ReadingPastTheEndKeepsTheFrameHeldAndReleasingDropsIt)
{
    auto* source = new CountingStream(200000);
    RefPtr<Proc::IStreamVideo> const counted(source);
    RefPtr<Proc::IStreamVideo> const cache(new StreamSeekCache(counted));
    cache->RequestSeek(120000, nullptr);
    cache->DoSeek();
    RefPtr<Proc::IDataVideo> const held = cache->Read();
    ASSERT_TRUE(held);
    cache->RequestSeek(1500000, nullptr);
    cache->DoSeek();
    EXPECT_EQ(cache->Read(), held);
    EXPECT_EQ(source->seeks, 1);

    cache->ReleaseInternalData();
    EXPECT_EQ(source->releases, 1);
    EXPECT_FALSE(cache->Read());
    EXPECT_EQ(cache->GetPosition(), source->GetPosition());
}

TEST(StreamSeekCache, RefusesANullSourceAndSettings)
{
    EXPECT_THROW(RefPtr<Proc::IStreamVideo>(new StreamSeekCache(nullptr)), std::invalid_argument);
    RefPtr<Proc::IStreamVideo> const cache(new StreamSeekCache(new CountingStream(1000000)));
    EXPECT_THROW(cache->Initialize(Vorlix::Core::Property()), Proc::FilterException);
    EXPECT_THROW(cache->GetSettings(), Proc::FilterException);
    EXPECT_EQ(cache->GetDuration(), 1000000);
    EXPECT_TRUE(cache->GetSeekResult());
}

namespace {

class VideoStickerEngine : public ::testing::Test
{
protected:
    // An item of a 64 x 36 scene playing the data's sticker over a life of `duration` ms.
    VideoItem* sticker(std::string const& data, int duration, RelativeTimeMediator** mediator)
    {
        auto* item = new VideoItem(QSizeF(64, 36));
        items.emplace_back(item);
        Controller::registerItem(item, data);
        *mediator = new RelativeTimeMediator(item);
        (*mediator)->setRelativeRange(0, duration);
        Controller::setItemDuration(item, *mediator, duration);
        return item;
    }

    static int shownIndex(VideoItem const* item)
    {
        QImage const image = item->pixmap().toImage();
        return image.isNull() ? -1 : StickerTest::indexOf(image);
    }

    std::unique_ptr<Controller> controller = std::make_unique<Controller>();
    std::vector<std::unique_ptr<VideoItem>> items;
};

} // namespace

TEST_F(VideoStickerEngine, TimeChangesShowTheFrameOfTheMappedPosition)
{
    auto* source = new CountingStream(4000000);
    RefPtr<Proc::IStreamVideo> const held(source);
    controller->useStream("abc", held);
    RelativeTimeMediator* looped = nullptr;
    VideoItem* item = sticker("resource=abc;intro=1000;loop=2000;outro=1000;count=0", 10000, &looped);
    RelativeTimeMediator* once = nullptr;
    VideoItem* whole = sticker("resource=abc", 5000, &once);
    RelativeTimeMediator* missing = nullptr;
    VideoItem* unserved = sticker("resource=none;loop=100", 1000, &missing);
    EXPECT_EQ(controller->engineCount(), 3);

    // 500 ms, 1500 ms and 3500 ms into the stream: frames 12, 37 and 87.
    struct Probe
    {
        RelativeTimeMediator* mediator;
        VideoItem* item;
        int time, frame;
    };
    Probe const probes[] = {
        {looped, item, 500, 12},
        {looped, item, 3500, 37},
        {looped, item, 9500, 87},
        // Without a loop the whole stream spreads over the life: 2500 of 5000 is 2 s in.
        {once, whole, 2500, 50},
        {once, whole, 1000, 20},
    };
    for (Probe const& probe : probes) {
        SCOPED_TRACE(probe.time);
        probe.mediator->setCurrentTime(probe.time);
        EXPECT_EQ(shownIndex(probe.item), probe.frame);
    }

    // No stream for the resource: a transparent picture of the scene size.
    missing->setCurrentTime(500);
    QImage const nothing = unserved->pixmap().toImage();
    EXPECT_EQ(nothing.size(), QSize(64, 36));
    EXPECT_EQ(qAlpha(nothing.pixel(10, 10)), 0);

    // A released stream is never read again.
    controller->releaseStream("abc");
    int const reads = source->reads;
    looped->setCurrentTime(600);
    EXPECT_EQ(source->reads, reads);
    EXPECT_EQ(qAlpha(item->pixmap().toImage().pixel(0, 0)), 0);
}

TEST_F(VideoStickerEngine, RegisteringAnItemAgainReplacesItsEngine)
{
    auto* first = new CountingStream(4000000);
    auto* second = new CountingStream(4000000);
    RefPtr<Proc::IStreamVideo> const held[] = {first, second};
    controller->useStream("first", held[0]);
    controller->useStream("second", held[1]);
    auto* item = new VideoItem(QSizeF(64, 36));
    items.emplace_back(item);
    auto* mediator = new RelativeTimeMediator(item);
    mediator->setRelativeRange(0, 4000);
    Controller::registerItem(item, "resource=first");
    Controller::setItemDuration(item, mediator, 4000);
    Controller::registerItem(item, "resource=second");
    Controller::setItemDuration(item, mediator, 4000);
    EXPECT_EQ(controller->engineCount(), 1);

    mediator->setCurrentTime(1000);
    EXPECT_EQ(first->reads, 0) << "the first engine is gone";
    EXPECT_EQ(second->reads, 1);
    EXPECT_EQ(shownIndex(item), 25);

    items.clear();
    EXPECT_EQ(controller->engineCount(), 0);
}

TEST_F(VideoStickerEngine, EnginesLeftWhenTheControllerGoesNeverReachIt)
{
    auto* source = new CountingStream(4000000);
    RefPtr<Proc::IStreamVideo> const held(source);
    controller->useStream("abc", held);
    RelativeTimeMediator* mediator = nullptr;
    VideoItem* item = sticker("resource=abc;loop=1000", 4000, &mediator);
    mediator->setCurrentTime(2000);
    int const frame = shownIndex(item);
    int const reads = source->reads;

    controller.reset();
    // Its engine is disconnected: the item keeps its picture, and its end reaches nobody.
    mediator->setCurrentTime(3000);
    EXPECT_EQ(source->reads, reads);
    EXPECT_EQ(shownIndex(item), frame);
    // Static calls without a controller do nothing.
    Controller::registerItem(item, "resource=abc");
    Controller::setItemDuration(item, mediator, 1000);
    items.clear();

    // A later controller starts with none of them.
    Controller later;
    EXPECT_EQ(later.engineCount(), 0);
}
