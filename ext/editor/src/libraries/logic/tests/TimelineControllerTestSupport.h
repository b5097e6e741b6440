#pragma once

#include "Effect/Helper.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Selection/Set.h"
#include "Timeline/ClipEngine.h"
#include "Timeline/Controller.h"
#include "Timeline/SelectionEngine.h"
#include "Timeline/View.h"
#include "TimelineClient.h"
#include "TimelineTestSupport.h"
#include "Types/String.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace TimelineTest {

// A new clip for placing on a timeline; overlay clips may be stretched without end.
inline Clip* newClip(Clip::ClipType type = Clip::VideoClip, long long sourceDuration = 100000)
{
    auto* clip = new Clip;
    clip->type = type;
    clip->sourceDuration = sourceDuration;
    clip->unlimitedDuration = type == Clip::OverlayClip;
    return clip;
}

// The editor's views as one: it also places clips, removes timelines and counts the changes it hears of.
class Client : public Proposer
{
public:
    Client()
        : PubSub::Agent("TimelineTest::Client")
    { }

    // One edit that places the clips (the timeline takes them) and sets the links.
    void place(Object const* timeline, std::vector<std::pair<Clip const*, ClipTiming>> const& clips,
        std::map<Clip const*, Timeline::Link> const& links = {})
    {
        propose(timeline, [&](Object& edited) {
            for (auto const& [clip, t] : clips)
                edited.clips[clip] = t;
            for (auto const& [slave, link] : links)
                edited.links[slave] = link;
        });
    }

    void removeTimeline(Object const* timeline) { Timeline::Details::ObjectViewBase::doRemove(timeline); }

    int timelineChanges = 0;
    std::function<void(Object const*)> onTimelineChanged;

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(Object const* timeline, Object const* before, Object const* after) override
    {
        Timeline::View::timelineChanged(timeline, before, after);
        ++timelineChanges;
        if (onTimelineChanged)
            onTimelineChanged(timeline);
    }
};

// A flag that outlives what sets it: a probe left on a clip is deleted with the fixture, after the test body.
using Flag = std::shared_ptr<bool>;
inline Flag flag()
{
    return std::make_shared<bool>(false);
}

// An effect that tells when it is deleted.
class ProbeEffect : public Effect::Object
{
public:
    ProbeEffect(Flag deleted, Effect::Type type = Effect::Video, uint32_t unique = 0)
        : m_deleted(std::move(deleted))
        , m_type(type)
    {
        uniqueId = unique;
    }
    ~ProbeEffect() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    Effect::Type type() const override { return m_type; }

private:
    Flag m_deleted;
    Effect::Type m_type;
};

// The controller with the effect catalogue it asks and one timeline added through a view.
class ControllerFixture : public ::testing::Test
{
protected:
    ControllerFixture()
        : timeline(client.addTimeline())
    { }

    Clip* makeClip(
        Clip::ClipType type = Clip::VideoClip, long long sourceDuration = 100000, Media::File const* file = nullptr)
    {
        Clip* clip = newClip(type, sourceDuration);
        clip->file = file;
        return clip;
    }

    Media::File const* makeFile(QString const& path)
    {
        paths.push_back(std::make_unique<Types::String>(path));
        files.push_back(std::make_unique<Media::File>());
        files.back()->path = paths.back().get();
        return files.back().get();
    }

    // Puts clips into the timeline in one proposed change.
    void put(std::vector<std::pair<Clip const*, ClipTiming>> const& clips,
        std::map<Clip const*, Timeline::Link> const& links = {})
    {
        client.place(timeline, clips, links);
    }

    Timeline::Link linkTo(Clip const* master, long long offset = 0)
    {
        Timeline::Link link;
        link.master = master;
        link.offset = offset;
        return link;
    }

    ClipTiming const& at(Clip const* clip) const { return timeline->clips.at(clip); }

    // Lets deferred calls run.
    static void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::vector<std::unique_ptr<Types::String>> paths;
    std::vector<std::unique_ptr<Media::File>> files;
    Effect::Helper helper;
    Timeline::Controller controller;
    Client client;
    Object const* timeline;
};

} // namespace TimelineTest
