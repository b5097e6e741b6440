#include "MediaTestSupport.h"

#include "Effect/Helper.h"
#include "FilmStrip/Controller.h"
#include "FilmStrip/Details/ObjectViewBase.h"
#include "FilmStrip/FramesExtractor.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Task/View.h"
#include "Types/Image.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace {

// One second each of red, green and blue.
QString threeColourClip()
{
    return Klipwerk::Test::TestMedia::generate("filmstrip-rgb.mp4",
        {"-f", "lavfi", "-i", "color=c=red:size=160x90:rate=25:duration=1", "-f", "lavfi", "-i",
            "color=c=green:size=160x90:rate=25:duration=1", "-f", "lavfi", "-i",
            "color=c=blue:size=160x90:rate=25:duration=1", "-filter_complex", "[0][1][2]concat=n=3:v=1:a=0", "-c:v",
            "libx264", "-pix_fmt", "yuv420p"});
}

// A view that asks for strips, as the clip lists do, and keeps what the changes brought.
class StripClient : public FilmStrip::Details::ObjectViewBase
{
public:
    StripClient()
        : PubSub::Agent("StripClient")
    { }
    ~StripClient() override
    {
        for (auto& strip : m_strips) {
            if (knows(strip.get()))
                doRemove(strip.get());
        }
    }

    FilmStrip::Object* ask(Media::Source<Media::Video> const* source, std::vector<long long> const& times)
    {
        m_strips.push_back(std::make_unique<FilmStrip::Object>());
        FilmStrip::Object* strip = m_strips.back().get();
        strip->source = source;
        for (long long time : times)
            strip->frames[time] = nullptr;
        doAdd(strip, false);
        return strip;
    }

    int changes = 0;
    int removals = 0;

protected:
    void filmStripChanged(FilmStrip::Object const*, FilmStrip::Object const*) override { ++changes; }
    void filmStripRemoved(FilmStrip::Object const*) override { ++removals; }

private:
    std::vector<std::unique_ptr<FilmStrip::Object>> m_strips;
};

// Sees every task added, and keeps the extraction tasks.
class ExtractionWatcher : public Task::View
{
public:
    ExtractionWatcher()
        : PubSub::Agent("ExtractionWatcher")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    ~ExtractionWatcher() override
    {
        if (observerAdder().isSubscribed(objectTypeName()))
            observerAdder().unsubscribeAll(objectTypeName());
    }

    struct Seen
    {
        int type;
        int priority;
        std::deque<long long> times;
    };
    std::vector<Seen> seen;

protected:
    void taskAdded(Task::Object const* task) override
    {
        if (auto const* extractor = dynamic_cast<FilmStrip::FramesExtractor const*>(task->executor))
            seen.push_back({task->type, task->priority, extractor->times});
    }
};

class FilmStripControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = files.open(threeColourClip());
        ASSERT_TRUE(files.waitDone(file));
        ASSERT_TRUE(file->isOpened);
        ASSERT_FALSE(file->videoTracks.empty());
        source.source = file->videoTracks.front();
        source.from = 0;
        source.to = file->length;
        source.sourceDuration = file->length;
    }

    static QColor centre(Types::Image const* image)
    {
        QImage const picture = image->toImage();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }

    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController sources;
    FilmStrip::Controller strips;
    MediaTest::FileRequester files;
    Media::File* file = nullptr;
    Media::Source<Media::Video> source;
    ExtractionWatcher watcher;
    StripClient client;
};

TEST_F(FilmStripControllerTest, ListedTimesGetOneTaskThenOneChangeWithTheirFrames)
{
    FilmStrip::Object* strip = client.ask(&source, {0, 1000, 2000});
    ASSERT_TRUE(MediaTest::waitUntil([&] { return client.changes > 0; }));
    MediaTest::settle();

    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].type, Task::Object::Computing);
    EXPECT_EQ(watcher.seen[0].priority, 2);
    EXPECT_EQ(watcher.seen[0].times, (std::deque<long long> {0, 1000, 2000}));
    EXPECT_EQ(client.changes, 1);

    struct Expected
    {
        long long time;
        QColor colour;
    };
    Expected const expected[] = {{0, QColor(255, 0, 0)}, {1000, QColor(0, 128, 0)}, {2000, QColor(0, 0, 255)}};
    ASSERT_EQ(strip->frames.size(), 3u);
    for (Expected const& frame : expected) {
        SCOPED_TRACE(frame.time);
        Types::Image const* image = strip->frames.at(frame.time);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 100);
        EXPECT_EQ(image->height(), 100);
        QColor const colour = centre(image);
        EXPECT_NEAR(colour.red(), frame.colour.red(), 24);
        EXPECT_NEAR(colour.green(), frame.colour.green(), 24);
        EXPECT_NEAR(colour.blue(), frame.colour.blue(), 24);
    }
}

TEST_F(FilmStripControllerTest, AStillIsHeldOverTheSpanItsStripReads)
{
    QString const path = Klipwerk::Test::TestMedia::generate(
        "filmstrip-still-magenta.png", {"-f", "lavfi", "-i", "color=c=magenta:size=64x48", "-frames:v", "1"});
    Media::File* still = files.open(path);
    ASSERT_TRUE(files.waitDone(still));
    ASSERT_TRUE(still->isOpened);
    ASSERT_FALSE(still->videoTracks.empty());
    ASSERT_TRUE(still->videoTracks.front()->isImage);
    Media::Source<Media::Video> picture;
    picture.source = still->videoTracks.front();
    picture.from = 0;
    picture.to = 4000;
    picture.sourceDuration = 4000;

    FilmStrip::Object* strip = client.ask(&picture, {0});
    ASSERT_TRUE(MediaTest::waitUntil([&] { return strip->frames.at(0) != nullptr; }));
    QColor const colour = centre(strip->frames.at(0));
    EXPECT_NEAR(colour.red(), 255, 24);
    EXPECT_NEAR(colour.green(), 0, 24);
    EXPECT_NEAR(colour.blue(), 255, 24);
}

TEST_F(FilmStripControllerTest, StripWithoutTimesIsStillChangedOnce)
{
    FilmStrip::Object* strip = client.ask(&source, {});
    ASSERT_TRUE(MediaTest::waitUntil([&] { return client.changes > 0; }));
    MediaTest::settle();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_TRUE(watcher.seen[0].times.empty());
    EXPECT_EQ(client.changes, 1);
    EXPECT_TRUE(strip->frames.empty());
}

TEST_F(FilmStripControllerTest, ChangesExtractOnlyNewTimesAndSizeAloneStartsNothing)
{
    FilmStrip::Object* strip = client.ask(&source, {0, 1000});
    ASSERT_TRUE(MediaTest::waitUntil([&] { return client.changes > 0; }));
    MediaTest::settle();
    Types::Image const* first = strip->frames.at(0);
    ASSERT_NE(first, nullptr);

    {
        // A new size alone: the images stay and nothing is extracted.
        auto chain = client.change(strip);
        chain->width = 50;
        chain->height = 40;
    }
    MediaTest::waitUntil([] { return false; }, 400);
    EXPECT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(strip->frames.at(0), first);

    int const before = client.changes;
    {
        // A new time, one removed: only the new one is extracted, at the new size.
        auto chain = client.change(strip);
        chain->frames.erase(1000);
        chain->frames[2000] = nullptr;
    }
    ASSERT_TRUE(MediaTest::waitUntil([&] { return client.changes > before + 1; }));
    MediaTest::settle();
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[1].times, (std::deque<long long> {2000}));
    EXPECT_EQ(strip->frames.count(1000), 0u);
    EXPECT_EQ(strip->frames.at(0), first);
    ASSERT_NE(strip->frames.at(2000), nullptr);
    EXPECT_EQ(strip->frames.at(2000)->width(), 50);
    EXPECT_EQ(strip->frames.at(2000)->height(), 40);
}

TEST_F(FilmStripControllerTest, RemovalWhileExtractingTakesTheEngineAtOnce)
{
    FilmStrip::Object* strip = client.ask(&source, {0, 500, 1000, 1500, 2000, 2500});
    ASSERT_TRUE(MediaTest::waitUntil([&] { return !watcher.seen.empty(); }));
    client.doRemove(strip);
    EXPECT_EQ(client.removals, 1);
    EXPECT_TRUE(strips.engines().isEmpty());
    MediaTest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(client.changes, 0);
}

} // namespace
