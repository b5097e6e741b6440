#include "FilmMaker/PlaybackController.h"

#include "../../logic/tests/PlaybackRig.h"

#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Timeline/Clip.h"

#include <testsupport/TestMedia.h>


#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using Links = Connection::View<Composition::Range, Media::Source<Media::Audio>>;

// Every playback record that comes up, and how often records were edited.
class PlaybackWatcher : public Playback::Details::ObjectViewBase
{
public:
    PlaybackWatcher()
        : PubSub::Agent("PlaybackControllerTest::PlaybackWatcher")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    ~PlaybackWatcher() override { observerAdder().unsubscribeAll(objectTypeName()); }

    std::vector<Playback::Object const*> records;
    int edits = 0;
    int removals = 0;

protected:
    void playbackAdded(Playback::Object const* record) override { records.push_back(record); }
    void playbackChanged(Playback::Object const*, Playback::Object const*) override { ++edits; }
    void playbackRemoved(Playback::Object const*) override { ++removals; }
};

// Moves a position marker as the player does, and reads the range-to-sound links.
class Player : public Composition::MarkerView, public Links
{
public:
    Player()
        : PubSub::Agent("PlaybackControllerTest::Player")
    { }
    void move(Composition::Marker const* marker, long long position)
    {
        Composition::MarkerView::observe(marker);
        auto chain = Composition::MarkerView::change(marker);
        chain->position = position;
    }
    std::set<Media::Source<Media::Audio> const*> const& sounds(Composition::Range const* range)
    {
        Links::addSource(range);
        return Links::connection(range);
    }
};

// What the controller signalled.
struct Signals
{
    struct Time
    {
        Timeline::Clip const* clip;
        long long position;
        long long end;
    };
    explicit Signals(FilmMaker::PlaybackController* controller)
    {
        QObject::connect(controller, &FilmMaker::PlaybackController::stopped,
            [this](Timeline::Clip const* clip) { stopped.push_back(clip); });
        QObject::connect(controller, &FilmMaker::PlaybackController::playbackTimeChanged,
            [this](Timeline::Clip const* clip, long long position, long long end) {
                times.push_back({clip, position, end});
            });
    }
    std::vector<Timeline::Clip const*> stopped;
    std::vector<Time> times;
};

class PlaybackControllerTest : public ::testing::Test, protected PlaybackTest::Controllers
{
protected:
    void SetUp() override
    {
        first = openClip(3.0, 440.0, 100);
        second = openClip(4.0, 660.0, 40);
        ASSERT_TRUE(first && second);
        controller = std::make_unique<FilmMaker::PlaybackController>();
        ASSERT_EQ(watcher.records.size(), 1u);
        record = watcher.records.front();
        composition = controller->composition();
        ASSERT_NE(composition, nullptr);
        ASSERT_NE(composition->marker, nullptr);
        ASSERT_NE(composition->range, nullptr);
        ASSERT_NE(composition->audio, nullptr);
        EXPECT_EQ(record->position, composition->marker);
        for (Composition::Range const* range : composition->ranges) {
            if (range != composition->range)
                playRange = range;
        }
        ASSERT_NE(playRange, nullptr);
        EXPECT_EQ(record->state, Playback::Object::Stopped);
        EXPECT_EQ(record->audio, nullptr);
    }
    void TearDown() override { controller.reset(); }

    Timeline::Clip* openClip(double seconds, double frequency, int volume)
    {
        Klipwerk::Test::AudioSpec spec;
        spec.durationSec = seconds;
        spec.frequency = frequency;
        Media::File* file = files.open(Klipwerk::Test::TestMedia::audio(spec));
        EXPECT_TRUE(files.waitDone(file));
        if (!file->isOpened || !file->composition || !file->composition->range)
            return nullptr;
        clips.push_back(std::make_unique<Timeline::Clip>());
        clips.back()->file = file;
        clips.back()->volume = volume;
        return clips.back().get();
    }

    PlaybackWatcher watcher;
    Player player;
    std::vector<std::unique_ptr<Timeline::Clip>> clips;
    Timeline::Clip* first = nullptr;
    Timeline::Clip* second = nullptr;
    std::unique_ptr<FilmMaker::PlaybackController> controller;
    Playback::Object const* record = nullptr;
    Composition::Object const* composition = nullptr;
    Composition::Range const* playRange = nullptr;
};

} // namespace

TEST_F(PlaybackControllerTest, PlaysOneClipAtATimeAtItsVolume)
{
    Signals heard(controller.get());

    controller->stop();
    EXPECT_EQ(heard.stopped, std::vector<Timeline::Clip const*>{nullptr});

    controller->play(first, 0);
    EXPECT_EQ(record->state, Playback::Object::Playing);
    EXPECT_EQ(record->audio, composition->audio);
    controller->play(second, 1500);
    EXPECT_TRUE(heard.times.empty());
    EXPECT_EQ(composition->marker->position, 1500);
    EXPECT_EQ(record->state, Playback::Object::Playing);

    Composition::Range const* fileRange = second->file->composition->range;
    for (Composition::Range const* range : composition->ranges) {
        EXPECT_EQ(range->from, fileRange->from);
        EXPECT_EQ(range->to, fileRange->to);
    }
    std::set<Media::Source<Media::Audio> const*> const sounds = player.sounds(playRange);
    ASSERT_EQ(sounds.size(), 1u);
    Media::Source<Media::Audio> const* sound = *sounds.begin();
    EXPECT_EQ(sound->source, second->file->composition->audio);
    EXPECT_EQ(sound->volume, 40);
    EXPECT_EQ(sound->from, 0);
    EXPECT_EQ(sound->to, fileRange->to - fileRange->from);
    EXPECT_GT(sound->to, 3500);

    controller->stop();
    EXPECT_EQ(heard.stopped, (std::vector<Timeline::Clip const*>{nullptr, second}));
    EXPECT_EQ(record->state, Playback::Object::Stopped);
    EXPECT_EQ(record->audio, nullptr);

    controller.reset();
    EXPECT_EQ(watcher.removals, 1);
}

TEST_F(PlaybackControllerTest, ReportsOnlyTheMovesOfOthers)
{
    Signals heard(controller.get());
    Composition::Marker const* marker = composition->marker;
    controller->play(second, 500);
    long long const end = composition->range->to;
    EXPECT_EQ(end, second->file->composition->range->to);

    // The player plays on and reports its progress.
    ASSERT_TRUE(MediaTest::waitUntil([&] { return !heard.times.empty() && marker->position > 700; }, 20000));
    EXPECT_EQ(heard.times.back().clip, second);
    EXPECT_EQ(heard.times.back().position, marker->position);
    EXPECT_EQ(heard.times.back().end, end);
    controller->stop();
    MediaTest::settle();

    // quiet: the call changes nothing at all, the playback record included.
    struct Step
    {
        char const* what;
        std::function<void()> act;
        long long position; // of the marker afterwards, -1: unchanged
        int reports;
        bool quiet;
    };
    std::vector<Step> const steps = {
        {"seek after stop", [&] { controller->setPlayingPosition(2000); }, -1, 0, true},
        {"play", [&] { controller->play(second, 1000); }, 1000, 0, false},
        {"seek to the current place", [&] { controller->setPlayingPosition(marker->position); }, -1, 0, true},
        {"seek", [&] { controller->setPlayingPosition(2500); }, 2500, 0, false},
        {"player's move", [&] { player.move(marker, 3000); }, 3000, 1, false},
        {"stop", [&] { controller->stop(); }, -1, 0, false},
        {"seek after the second stop", [&] { controller->setPlayingPosition(100); }, -1, 0, true},
    };
    for (Step const& step : steps) {
        long long const before = marker->position;
        int const edits = watcher.edits;
        heard.times.clear();
        step.act();
        EXPECT_EQ(marker->position, step.position < 0 ? before : step.position) << step.what;
        ASSERT_EQ(heard.times.size(), size_t(step.reports)) << step.what;
        if (step.reports > 0) {
            EXPECT_EQ(heard.times.back().clip, second);
            EXPECT_EQ(heard.times.back().position, step.position);
        }
        if (step.quiet) {
            EXPECT_EQ(watcher.edits, edits) << step.what;
        }
    }
}

TEST_F(PlaybackControllerTest, IgnoresClipsWithoutAnOpenFile)
{
    Media::File* closed = files.open(QStringLiteral("/nonexistent/missing.wav"));
    files.waitDone(closed);
    Timeline::Clip noFile;
    Timeline::Clip unopened;
    unopened.file = closed;
    unopened.volume = 10;
    Signals heard(controller.get());

    using Clips = std::vector<Timeline::Clip const*>;
    for (Timeline::Clip const* playing : Clips {nullptr, first}) {
        if (playing)
            controller->play(playing, 200);
        for (Timeline::Clip const* bad : Clips {nullptr, &noFile, &unopened}) {
            int const edits = watcher.edits;
            long long const position = composition->marker->position;
            controller->play(bad, 900);
            EXPECT_EQ(watcher.edits, edits);
            EXPECT_EQ(composition->marker->position, position);
            std::set<Media::Source<Media::Audio> const*> const sounds = player.sounds(playRange);
            ASSERT_EQ(sounds.size(), playing ? 1u : 0u);
            if (playing) {
                EXPECT_EQ((*sounds.begin())->volume, 100);
            }
        }
        EXPECT_EQ(record->state, playing ? Playback::Object::Playing : Playback::Object::Stopped);
        heard.stopped.clear();
        controller->stop();
        EXPECT_EQ(heard.stopped, std::vector<Timeline::Clip const*>{playing});
    }
}
