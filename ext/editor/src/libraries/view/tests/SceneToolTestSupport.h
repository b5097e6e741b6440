#pragma once

// Scene tools on the landed editor engine and timeline controller: one timeline with a video clip
// selected, the player's editing scene, and a stand-in of the composition engine that answers
// snapshot requests at once with a one-colour picture and records what they asked for.

#include "../../logic/tests/TimelineControllerTestSupport.h"

#include "SceneTools/AbstractSceneTool.h"

#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/SnapshotRequests.h"
#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Serialize/Cloner.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Types/Image.h"

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace SceneToolTest {

using TimelineTest::timing;
using namespace TrackTypes;

// An effect the catalogue does not know, under a unique id of its own.
class StrangeEffect : public Effect::Object
{
public:
    StrangeEffect()
    {
        id = 7;
        uniqueId = 4242;
    }
    Effect::Type type() const override { return Effect::Video; }
};

// Lets posted events and zero-delay timers run.
inline void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs the event loop for a while, so that timers that are due get their turn.
inline void runFor(int ms)
{
    QDeadlineTimer const deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Answers every snapshot request during its dispatch with a picture of one colour (none while
// `answering` is off) and keeps what the last request asked for.
class FakeSnapshots
    : public PubSub::Subscriber<Composition::RangeSnapshotRequest, Composition::CompositionSnapshotRequest>,
      public PubSub::Publisher<Composition::SnapshotNotification>
{
public:
    FakeSnapshots()
        : PubSub::Agent("SceneToolTest::FakeSnapshots")
    {
        subscribeAll("N11Composition5RangeE");
        subscribeAll("N5Media5VideoE");
    }
    ~FakeSnapshots() override
    {
        unsubscribeAll("N11Composition5RangeE");
        unsubscribeAll("N5Media5VideoE");
    }

    void notify(Composition::RangeSnapshotRequest const& request) override
    {
        ++rangeRequests;
        range = request.object;
        time = request.time;
        excluded = request.excludedEffects;
        projectFrame = request.projectFrame;
        transformationLevel = request.transformationLevel;
        extraEffects.clear();
        Serialize::Cloner cloner;
        for (auto const& effect : request.extraEffects)
            extraEffects.emplace_back(cloner.clone(effect.get()));
        answer(request.image);
    }

    void notify(Composition::CompositionSnapshotRequest const& request) override
    {
        ++compositionRequests;
        video = request.object;
        time = request.time;
        compositionLevel = request.level;
        ranges = request.excludedRanges;
        answer(request.image);
    }

    // The picture of every answer.
    QColor colour {30, 160, 220};
    QSize size {320, 180};
    bool answering = true;

    int rangeRequests = 0;
    int compositionRequests = 0;
    // Of the last range request.
    Composition::Range const* range = nullptr;
    std::set<unsigned int> excluded;
    bool projectFrame = true;
    Composition::RangeSnapshotRequest::TransformationLevel transformationLevel = Composition::RangeSnapshotRequest::All;
    std::vector<std::unique_ptr<Effect::Object const>> extraEffects; // copies
    // Of the last composition request.
    Media::Video const* video = nullptr;
    Composition::CompositionSnapshotRequest::Level compositionLevel = Composition::CompositionSnapshotRequest::Output;
    std::set<Composition::Range const*> ranges;
    // Of either.
    long long time = -1;

private:
    void answer(Types::Image const* key)
    {
        if (!answering)
            return;
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(colour);
        publish(Composition::SnapshotNotification(key, new Types::Image(QPixmap::fromImage(picture))));
    }
};

// A file whose composition has a picture, as the media controller leaves an opened video.
struct VideoFile
{
    // Without a picture: a file of sound only.
    explicit VideoFile(bool withPicture = true)
    {
        picture.width = 640;
        picture.height = 360;
        composition.video = withPicture ? &picture : nullptr;
        file.path = &path;
        file.isOpened = true;
        file.length = 100000;
        file.composition = &composition;
    }

    Types::String path {QStringLiteral("/media/video.mp4")};
    Media::Video picture;
    Composition::Object composition;
    Media::File file;
};

// The engine of editor records and the timeline controller with one timeline holding `video`, a
// video clip of 4 s on the main track, selected. attach() gives a tool the timeline and the
// editing scene, as the toolset does, and switches it on.
class SceneToolFixture : public ::testing::Test
{
protected:
    SceneToolFixture()
        : timeline(client.addTimeline())
    {
        scene->setSceneRect(0, 0, 640, 360);
        video = addClip(MainVideo, 0, 4000);
        select({video});
    }

    ~SceneToolFixture() override { settle(); }

    // A clip of the given type on the track, of the given file (null: none); without one, video clips
    // get the opened video file and other clips none.
    Timeline::Clip* addClip(TrackType track, long long timestamp, long long duration,
        Timeline::Clip::ClipType type = Timeline::Clip::VideoClip,
        std::optional<Media::File const*> file = std::nullopt)
    {
        auto* clip = new Timeline::Clip;
        clip->type = type;
        clip->sourceDuration = 100000;
        clip->file = file ? *file : type == Timeline::Clip::VideoClip ? &media.file : nullptr;
        client.propose(
            timeline, [&](Timeline::Object& edited) { edited.clips[clip] = timing(track, timestamp, duration); });
        settle();
        return clip;
    }

    void select(std::set<Timeline::Clip const*> const& clips)
    {
        client.select(timeline, clips);
        settle();
    }

    // What the toolset and the user do: the tool follows the timeline, gets the editing scene, the
    // selection is made again so that the engine hands it to the tool, and the tool is switched on.
    void attach(AbstractSceneTool& tool, bool switchOn = true)
    {
        tool.sceneEditor().setSceneHelper(&sceneHelper);
        tool.setTimeline(timeline);
        std::set<Timeline::Clip const*> const selected
            = timeline->selection ? timeline->selection->items : std::set<Timeline::Clip const*>();
        select({});
        select(selected);
        if (switchOn)
            tool.activityAction()->setChecked(true);
        settle();
    }

    // Before the controllers, which hold clips of these files until they go.
    VideoFile media;
    VideoFile soundOnly {false};
    Editor::Controller editors;
    Effect::Helper effects;
    Composition::Controller compositions;
    Timeline::Controller timelines;
    TimelineTest::Client client;
    FakeSnapshots snapshots;
    QGraphicsScene* scene = new QGraphicsScene;
    SceneHelper sceneHelper {scene, nullptr};
    Timeline::Object const* timeline;
    Timeline::Clip* video = nullptr;
};

} // namespace SceneToolTest
