#pragma once

// The real timeline scene in its widget, mirroring a timeline of the landed controller.

#include "Timeline/ClipItem.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineScene.h"
#include "Timeline/TimelineWidget.h"

#include "../../logic/tests/TimelineClient.h"
#include "../../logic/tests/TimelineFileTestSupport.h"
#include "../../logic/tests/TimelineTestSupport.h"

#include "Composition/Controller.h"
#include "Effect/Helper.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace TimelineSceneTest {

using Timeline::Clip;
using Timeline::ClipTiming;
using namespace TrackTypes;

using TimelineTest::timing;

// Adds a timeline and proposes its changes the way the editor's views do.
class Client : public TimelineTest::Proposer
{
public:
    Client()
        : PubSub::Agent("TimelineSceneTest::Client")
    { }
};

// Lets deferred calls run.
inline void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The media controller's stand-in for fixtures that add files: listed as a base before SceneFixture, it is
// made before the scene's controllers and goes after them, taking and freeing the files they add.
struct WithMedia
{
    TimelineTest::FakeMedia media;
};

class SceneFixture : public ::testing::Test
{
protected:
    SceneFixture()
        : timeline(client.addTimeline())
    {
        widget.resize(1000, 400);
        widget.view()->setSceneBackground(QColor(1, 2, 3));
        widget.view()->setAudioPreviewBarWidth(2);
        widget.setTimeline(timeline);
        widget.setScale(widget.defaultScale());
    }

    ~SceneFixture() override { widget.setTimeline(nullptr); }

    Clip* makeClip(Clip::ClipType type = Clip::VideoClip, long long sourceDuration = 100000)
    {
        auto* clip = new Clip;
        clip->type = type;
        clip->sourceDuration = sourceDuration;
        clip->unlimitedDuration = type == Clip::OverlayClip;
        return clip;
    }

    void put(std::vector<std::pair<Clip const*, ClipTiming>> const& clips,
        std::map<Clip const*, Timeline::Link> const& links = {})
    {
        client.propose(timeline, [&](Timeline::Object& edited) {
            for (auto const& [clip, t] : clips)
                edited.clips[clip] = t;
            for (auto const& [slave, link] : links)
                edited.links[slave] = link;
        });
        settle();
    }

    static Timeline::Link linkTo(Clip const* master, long long offset = 0)
    {
        Timeline::Link link;
        link.master = master;
        link.offset = offset;
        return link;
    }

    TimelineScene::ClipItem* item(Clip const* clip) const { return widget.scene()->itemOf(clip); }

    QPoint viewPointOf(double time, TimelineScene::ClipItem const* on) const
    {
        QPointF const scenePoint(time, on->sceneBoundingRect().center().y());
        return widget.view()->mapFromScene(scenePoint);
    }

    // Mouse events on the viewport; moves carry their buttons, which QTest's moves do not.
    void mouse(QEvent::Type type, QPoint const& at, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, widget.view()->viewport()->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(widget.view()->viewport(), &event);
    }

    void drag(QPoint const& from, QPoint const& to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 10; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        settle();
    }

    Effect::Helper helper;
    Composition::Controller compositions;
    Timeline::Controller controller;
    Client client;
    Timeline::Object const* timeline;
    TimelineWidget widget;
};

} // namespace TimelineSceneTest
