#include "CompositionTestSupport.h"
#include "DeviceTestSupport.h"
#include "MediaTestSupport.h"
#include "PlaybackRig.h"
#include "PlaybackTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Device/Controller.h"
#include "Effect/Helper.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <playctl/Control.h>
#include <rtengine/IAudioRenderer.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>
#include <mutex>
#include <ostream>
#include <vector>

using namespace CompositionTest;
using namespace PlaybackTest;

namespace {

QString toneClip(int seconds)
{
    return Klipwerk::Test::TestMedia::generate(QString("playback-%1s.mp4").arg(seconds),
        {"-f", "lavfi", "-i", QString("testsrc=size=160x90:rate=25:duration=%1").arg(seconds), "-f", "lavfi", "-i",
            QString("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a",
            "aac", "-shortest"});
}

struct TimeCase
{
    long long from, to; // bound range, none when both are -1
    long long full, bounded; // full -> bounded
    long long player, written; // bounded -> full
};

void PrintTo(TimeCase const& c, std::ostream* os)
{
    *os << "range " << c.from << ".." << c.to << " full " << c.full << " player " << c.player;
}

class PlaybackTimeTest : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(PlaybackTimeTest, MapsBetweenFullAndBoundedTime)
{
    TimeCase const c = GetParam();
    Composition::Range range;
    range.from = c.from;
    range.to = c.to;
    Playback::Object record;
    if (c.from >= 0)
        record.boundRange = &range;
    EXPECT_EQ(Playback::Controller::full2bounded(&record, c.full), c.bounded);
    EXPECT_EQ(Playback::Controller::bounded2full(&record, c.player), c.written);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PlaybackTimeTest,
    ::testing::Values(TimeCase {2000, 5000, 1000, 0, 1500, 3500}, TimeCase {2000, 5000, 6000, 3000, 4000, 5000},
        TimeCase {2000, 5000, 3000, 1000, -10, 2000}, TimeCase {-1, -1, 6000, 6000, 1500, 1500}));

// Remembers the time and the source frame of every picture it is given (MediaTest::indexClip).
class IndexRecorder : public Vorlix::RefCountImpl<Vorlix::Player::IVideoRenderer>
{
public:
    struct Shown
    {
        long long time;
        int index;
    };
    void DisplayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame) override
    {
        if (!frame)
            return;
        Shown const shown {frame->GetTimeStamp(), MediaTest::indexOf(*frame)};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back(shown);
    }
    void DisplayOverlayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo>, AlignmentFlag) override { }
    void PrepareForRender(unsigned, unsigned) override { }
    std::vector<Shown> shown() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_shown;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Shown> m_shown;
};

// An audio output that counts its stops.
class StopCountingAudio : public Vorlix::RefCountImpl<Vorlix::Player::IAudioRenderer>
{
public:
    bool Initialize(Vorlix::Player::IAudioDataProvider*) override { return true; }
    bool Start(Vorlix::Player::IAudioRendererObserver*) override { return true; }
    void Stop() override { ++stops; }
    bool IsPlaying() override { return false; }
    void SetStartingPosition(long long) override { }
    long long GetCurrentPosition() override { return 0; }

    std::atomic<int> stops {0};
};

// Links an audio output to a renderer, as the device layer does.
class AudioLinks : public Connection::View<Device::Output<Media::Audio>, Vorlix::Player::IAudioRenderer>
{
public:
    AudioLinks()
        : PubSub::Agent("AudioLinks")
    { }
    void link(Device::Output<Media::Audio> const* output, Vorlix::Player::IAudioRenderer const* renderer)
    {
        addConnection(output, renderer);
    }
};

// The players read their renderers on their own threads until they are gone: a base listed before
// the controllers keeps the renderers until after them.
struct RendererKeeper
{
    std::vector<Vorlix::RefPtr<Vorlix::Player::IVideoRenderer>> renderers;
};

// The editor's controllers in start-up order, and one composition over a generated clip.
class PlaybackControllerTest : public ::testing::Test, protected RendererKeeper, protected PlaybackTest::Controllers
{
protected:
    // The clip over the whole composition; `path` is a generated clip of at least that length.
    Composition::Object* composeClip(int seconds, QString const& path = {})
    {
        Media::File* file = files.open(path.isEmpty() ? toneClip(seconds) : path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        if (!file->isOpened || file->videoTracks.empty())
            return nullptr;
        long long const length = seconds * 1000LL;
        Composition::Object* composition = timeline.compose(&output);
        timeline.setLength(composition, length);
        auto* video = new Media::Source<Media::Video>;
        video->source = file->videoTracks.front();
        video->to = length;
        video->sourceDuration = file->length;
        videoSources.emplace_back(video);
        timeline.link(timeline.range(composition, 0, length, 16), video);
        if (file->audioTracks.empty())
            return composition;
        auto* audio = new Media::Source<Media::Audio>;
        audio->source = file->audioTracks.front();
        audio->to = length;
        audio->sourceDuration = file->length;
        audioSources.emplace_back(audio);
        timeline.link(timeline.range(composition, 0, length, 64), audio);
        return composition;
    }

    // A record over the composition with a counted picture and the real audio output.
    Playback::Object const* show(Composition::Object const* composition, Vorlix::Player::IVideoRenderer* renderer)
    {
        Playback::Object const* record = panel.add(composition->video, composition->audio, composition->marker);
        auto* video = new Device::Output<Media::Video>;
        video->playback = record;
        videoOutputs.add(video);
        ownedVideoOutputs.emplace_back(video);
        links.link(video, renderer);
        auto* audio = new Device::Output<Media::Audio>;
        audio->playback = record;
        audioOutputs.add(audio);
        ownedAudioOutputs.emplace_back(audio);
        return record;
    }

    CountingRenderer* newRenderer()
    {
        auto* renderer = new CountingRenderer;
        renderers.emplace_back(renderer);
        return renderer;
    }

    bool ready(Playback::Object const* record)
    {
        return waitFor([&] { return !record->isWaiting; });
    }

    Media::Video output = CompositionTest::outputVideo(160, 90);
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Media::Source<Media::Audio>>> audioSources;
    std::vector<std::unique_ptr<Device::Output<Media::Video>>> ownedVideoOutputs;
    std::vector<std::unique_ptr<Device::Output<Media::Audio>>> ownedAudioOutputs;
    ClipTimeline timeline;
    RendererLinks links;
    Panel panel;
    DeviceTest::OutputOwner<Media::Video> videoOutputs;
    DeviceTest::OutputOwner<Media::Audio> audioOutputs;
};

TEST_F(PlaybackControllerTest, PlaysToTheEndStopsAndRewindsOnPlay)
{
    Composition::Object* composition = composeClip(2);
    ASSERT_NE(composition, nullptr);
    CountingRenderer* renderer = newRenderer();
    Playback::Object const* record = show(composition, renderer);
    ASSERT_TRUE(ready(record));
    EXPECT_TRUE(playbacks.busy());

    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position > 500; }));
    EXPECT_FALSE(composition->marker->user);
    ASSERT_TRUE(waitFor([&] { return record->state == Playback::Object::Stopped; }));
    EXPECT_GE(composition->marker->position, 1900);
    EXPECT_GT(renderer->frames.load(), 10);

    // Play at the end starts from the beginning again.
    panel.moveMarker(composition->marker, 2000);
    panel.setState(record, Playback::Object::Playing);
    Vorlix::Player::Control* control = playbacks.controlOf(record);
    ASSERT_NE(control, nullptr);
    EXPECT_LT(control->position(), 2000);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position < 1500; }));
    panel.setState(record, Playback::Object::Stopped);
    ASSERT_TRUE(waitFor([&] { return control->playbackState() == Vorlix::Player::Control::Paused; }));
}

TEST_F(PlaybackControllerTest, StartingOneRecordPausesTheOther)
{
    Composition::Object* first = composeClip(3);
    Composition::Object* second = composeClip(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CountingRenderer* one = newRenderer();
    CountingRenderer* two = newRenderer();
    Playback::Object const* a = show(first, one);
    Playback::Object const* b = show(second, two);
    ASSERT_TRUE(ready(a));
    ASSERT_TRUE(ready(b));

    panel.setState(a, Playback::Object::Playing);
    panel.setState(b, Playback::Object::Playing);
    EXPECT_EQ(a->state, Playback::Object::Stopped);
    EXPECT_EQ(b->state, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return second->marker->position > 300; }));
    EXPECT_EQ(playbacks.controlOf(a)->playbackState(), Vorlix::Player::Control::Paused);
    panel.setState(b, Playback::Object::Stopped);
}

TEST_F(PlaybackControllerTest, FrameStepSeeksThenPauses)
{
    Composition::Object* composition = composeClip(2);
    ASSERT_NE(composition, nullptr);
    CountingRenderer* renderer = newRenderer();
    Playback::Object const* record = show(composition, renderer);
    ASSERT_TRUE(ready(record));
    panel.moveMarker(composition->marker, 1000);
    Vorlix::Player::Control* control = playbacks.controlOf(record);
    EXPECT_EQ(control->position(), 1000);
    ASSERT_TRUE(waitFor([&] { return renderer->frames.load() > 0; }));

    panel.step(record, 1);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position == 1040; }));
    EXPECT_EQ(control->playbackState(), Vorlix::Player::Control::Paused);
    panel.step(record, -1);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position == 1000; }));
    EXPECT_EQ(control->playbackState(), Vorlix::Player::Control::Paused);
    EXPECT_EQ(record->state, Playback::Object::Stopped);
}

TEST_F(PlaybackControllerTest, BoundRangeMapsThePlayHead)
{
    Composition::Object* composition = composeClip(3);
    ASSERT_NE(composition, nullptr);
    CountingRenderer* renderer = newRenderer();
    Playback::Object const* record = show(composition, renderer);
    ASSERT_TRUE(ready(record));
    Composition::Range* bound = timeline.range(composition, 1000, 2500, 0);
    panel.setBound(record, bound);
    Vorlix::Player::Control* control = playbacks.controlOf(record);
    panel.moveMarker(composition->marker, 500);
    EXPECT_EQ(control->position(), 0);
    panel.moveMarker(composition->marker, 2000);
    EXPECT_EQ(control->position(), 1000);
    ASSERT_TRUE(ready(record));

    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return record->state == Playback::Object::Stopped; }));
    EXPECT_GE(composition->marker->position, 2400);
    EXPECT_LE(composition->marker->position, 2500);
}

TEST_F(PlaybackControllerTest, RecordWithoutMediaWaitsAndItsRemovalEndsBusy)
{
    QSignalSpy busy(&playbacks, &Playback::Controller::isBusy);
    QSignalSpy idle(&playbacks, &Playback::Controller::isIdle);
    Playback::Object const* record = panel.add(nullptr, nullptr, nullptr);
    EXPECT_TRUE(playbacks.busy());
    EXPECT_EQ(busy.count(), 1);
    // Binding a range evaluates the streams: none are there to play.
    Composition::Object* composition = timeline.compose(&output);
    panel.setBound(record, timeline.range(composition, 0, 1000, 0));
    EXPECT_TRUE(record->isWaiting);
    // A frame step of a record the controller does not drive is ignored.
    Playback::Object stranger;
    panel.step(&stranger, 1);

    panel.remove(record);
    EXPECT_FALSE(playbacks.busy());
    EXPECT_EQ(playbacks.engineCount(), 0);
    EXPECT_EQ(idle.count(), 1);
}

TEST_F(PlaybackControllerTest, NewMediaReplacesTheStreamsAndRemovalWaitsForTheirRelease)
{
    Composition::Object* first = composeClip(3);
    Composition::Object* second = composeClip(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CountingRenderer* renderer = newRenderer();
    Playback::Object const* record = show(first, renderer);
    ASSERT_TRUE(ready(record));
    QSignalSpy idle(&playbacks, &Playback::Controller::isIdle);

    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return first->marker->position > 300; }));
    panel.setMedia(record, second->video, second->audio);
    ASSERT_TRUE(ready(record));
    int const shown = renderer->frames.load();
    ASSERT_TRUE(waitFor([&] { return renderer->frames.load() > shown + 5; }));

    // The player may still read the streams: the engine stays until it lets go of them.
    panel.remove(record);
    ASSERT_TRUE(waitFor([&] { return !playbacks.busy(); }));
    EXPECT_EQ(playbacks.engineCount(), 0);
    EXPECT_EQ(idle.count(), 1);
}

// The playback benchmark's order: a played record removed before its outputs, then its audio renderer
// destroyed, then the controllers. The player keeps the engine until it lets go of the streams, but stops
// and lets go of the renderers with the record, so that their owners may destroy them before the
// controller goes.
TEST_F(PlaybackControllerTest, ARemovedRecordLetsGoOfItsRenderersAtOnce)
{
    Composition::Object* composition = composeClip(2);
    ASSERT_NE(composition, nullptr);
    CountingRenderer* renderer = newRenderer();
    Playback::Object const* record = show(composition, renderer);
    Vorlix::RefPtr<StopCountingAudio> const audio(new StopCountingAudio);
    AudioLinks audioLinks;
    audioLinks.link(ownedAudioOutputs.back().get(), audio.get());
    ASSERT_TRUE(ready(record));
    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return renderer->frames.load() > 0; }));
    panel.setState(record, Playback::Object::Stopped);
    int const stopsBefore = audio->stops.load();

    panel.remove(record);
    EXPECT_GT(playbacks.engineCount(), 0) << "the engine waits for the streams";
    EXPECT_GT(audio->stops.load(), stopsBefore) << "stopped with its record, not when the controller goes";
}

// Frames read ahead before a seek never show after it: the first picture after the jump is the
// target's, and every picture shows the source frame of its own time.
TEST_F(PlaybackControllerTest, SeekDuringPlaybackShowsTheTargetFirst)
{
    output.width = 64;
    output.height = 48;
    Composition::Object* composition = composeClip(10, MediaTest::indexClip(25, 10));
    ASSERT_NE(composition, nullptr);
    auto* recorder = new IndexRecorder;
    renderers.emplace_back(recorder);
    Playback::Object const* record = show(composition, recorder);
    ASSERT_TRUE(ready(record));

    panel.setState(record, Playback::Object::Playing);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position > 600; }));
    panel.moveMarker(composition->marker, 6000);
    ASSERT_TRUE(waitFor([&] { return composition->marker->position > 6400; }));
    panel.setState(record, Playback::Object::Stopped);

    std::vector<IndexRecorder::Shown> const shown = recorder->shown();
    std::size_t jump = shown.size();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "picture " << i << " at " << shown[i].time);
        EXPECT_EQ(shown[i].index, shown[i].time / 40000);
        if (jump == shown.size() && shown[i].time >= 6000000) {
            jump = i;
        } else if (i > jump) {
            EXPECT_GE(shown[i].time, 6000000);
        }
    }
    ASSERT_GT(jump, 0u);
    ASSERT_LT(jump, shown.size());
    EXPECT_EQ(shown[jump].time, 6000000);
    EXPECT_EQ(shown[jump].index, 150);
}

} // namespace
