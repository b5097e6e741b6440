#pragma once

// Records what the timeline scene asks of the bus: requests, change requests and usage records.

#include "Message/Types.h"
#include "PubSub/Subscriber.h"
#include "State/CopyPaste.h"
#include "Statistics/Notifications.h"
#include "Timeline/AddRequests.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/OverlayAddRequest.h"
#include "Types/String.h"

#include <QString>

#include <string>
#include <typeinfo>
#include <vector>

namespace TimelineSceneTest {

class BusRecorder : public PubSub::Subscriber<Message::Types::Change<Timeline::Clip>,
                        Message::Types::Change<Timeline::Object>, Timeline::FileAddRequest,
                        Timeline::TransitionAddRequest, Timeline::OverlayAddRequest, Timeline::ClipAddRequest,
                        Timeline::FreezeFrameRequest, State::CopyPaste<Timeline::Object>,
                        Statistics::WidgetInteractionNotification, Statistics::CollectionItemAddedNotification>
{
public:
    struct File
    {
        QString path;
        long long position;
        TrackTypes::TrackType track;
    };
    struct Recording
    {
        QString path;
        TrackTypes::TrackType track;
        int level;
        long long timestamp;
        int kind;
        bool flag;
    };
    struct Usage
    {
        int type;
        std::string name;
        int method;
    };

    // Everything recorded since the last clear().
    struct Lists
    {
        std::vector<Timeline::Clip const*> clipChanges;
        int timelineChanges = 0;
        std::vector<File> files;
        std::vector<std::pair<Timeline::Clip const*, long long>> transitions;
        std::vector<std::pair<long long, TrackTypes::TrackType>> overlays;
        std::vector<Recording> recordings;
        std::vector<std::pair<Timeline::Clip const*, long long>> freezes;
        std::vector<std::pair<int, long long>> clipboard;
        std::vector<std::string> clicks;
        std::vector<Usage> usage;
    };

    BusRecorder()
        : PubSub::Agent("TimelineSceneTest::BusRecorder")
    {
        for (char const* type : types())
            subscribeAll(type);
    }
    ~BusRecorder() override
    {
        for (char const* type : types())
            unsubscribeAll(type);
    }

    void clear() { got = Lists(); }

    void notify(Message::Types::Change<Timeline::Clip> const& message) override
    {
        got.clipChanges.push_back(static_cast<Timeline::Clip const*>(message.object));
    }
    void notify(Message::Types::Change<Timeline::Object> const&) override { ++got.timelineChanges; }
    void notify(Timeline::FileAddRequest const& r) override
    {
        got.files.push_back({r.path ? QString(*r.path) : QString(), r.position, r.track});
    }
    void notify(Timeline::TransitionAddRequest const& r) override { got.transitions.emplace_back(r.clip, r.halfLength); }
    void notify(Timeline::OverlayAddRequest const& r) override { got.overlays.emplace_back(r.position, r.track); }
    void notify(Timeline::ClipAddRequest const& r) override
    {
        got.recordings.push_back(
            {r.path ? QString(*r.path) : QString(), r.track, r.level, r.timestamp, r.kind, r.flag});
    }
    void notify(Timeline::FreezeFrameRequest const& r) override { got.freezes.emplace_back(r.clip, r.time); }
    void notify(State::CopyPaste<Timeline::Object> const& r) override
    {
        got.clipboard.emplace_back(r.operation, r.position);
    }
    void notify(Statistics::WidgetInteractionNotification const& n) override { got.clicks.push_back(n.name); }
    void notify(Statistics::CollectionItemAddedNotification const& n) override
    {
        got.usage.push_back({n.type, n.name, n.method});
    }

    Lists got;

private:
    static std::vector<char const*> types()
    {
        return {typeid(Timeline::Clip).name(), typeid(Timeline::Object).name(), typeid(Statistics::Object).name()};
    }
};

} // namespace TimelineSceneTest
