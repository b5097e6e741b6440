#pragma once

#include "TimelineControllerTestSupport.h"

#include "Composition/BaseController.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeChanges.h"
#include "Connection/RawObject.h"
#include "Connection/Synchronizer.h"
#include "Message/Types.h"
#include "PubSub/Subscriber.h"
#include "Resource/Controller.h"
#include "Timeline/CpstEngine.h"
#include "Timeline/SourceProvider.h"
#include "Timeline/TransitionEngine.h"
#include "Transition/Object.h"

#include <typeinfo>
#include <vector>

namespace TimelineTest {

// Counts what goes out on the bus about ranges, compositions and links.
class BusCounter : public PubSub::Subscriber<Message::Types::Changed<Composition::Range>, Composition::RangeChanges,
                       Message::Types::Changed<Composition::Object>, Message::Types::Changed<Connection::RawObject>>
{
public:
    BusCounter()
        : PubSub::Agent("TimelineTest::BusCounter")
    {
        subscribeAll(typeid(Composition::Range).name());
        subscribeAll(typeid(Composition::Object).name());
        subscribeAll(typeid(Connection::RawObject).name());
    }
    ~BusCounter() override
    {
        unsubscribeAll(typeid(Composition::Range).name());
        unsubscribeAll(typeid(Composition::Object).name());
        unsubscribeAll(typeid(Connection::RawObject).name());
    }

    void notify(Message::Types::Changed<Composition::Range> const&) override { ++ranges; }
    // Each range of a change of several counts as one change.
    void notify(Composition::RangeChanges const& message) override { ranges += int(message.changes.size()); }
    void notify(Message::Types::Changed<Composition::Object> const&) override { ++compositions; }
    void notify(Message::Types::Changed<Connection::RawObject> const&) override { ++links; }

    int total() const { return ranges + compositions + links; }
    void reset() { ranges = compositions = links = 0; }

    int ranges = 0;
    int compositions = 0;
    int links = 0;
};

// The controller with the services its composition builder talks to, and one timeline.
class CpstFixture : public ::testing::Test
{
protected:
    CpstFixture()
        : timeline(client.addTimeline())
    { }

    Clip* makeClip(Clip::ClipType type = Clip::VideoClip, long long sourceDuration = 100000)
    {
        auto* clip = new Clip;
        clip->type = type;
        clip->sourceDuration = sourceDuration;
        clip->unlimitedDuration = type == Clip::OverlayClip;
        return clip;
    }

    Transition::Object* makeTransition(int strategy)
    {
        auto* transition = new Transition::Object;
        transition->strategy = static_cast<Transition::OverlapStrategy>(strategy);
        return transition;
    }

    void put(std::vector<std::pair<Clip const*, ClipTiming>> const& clips,
        std::map<Clip const*, Timeline::Link> const& links = {}, Object const* into = nullptr)
    {
        client.propose(into ? into : timeline, [&](Object& edited) {
            for (auto const& [clip, t] : clips)
                edited.clips[clip] = t;
            for (auto const& [slave, link] : links)
                edited.links[slave] = link;
        });
    }

    Timeline::Link linkTo(Clip const* master, long long offset = 0)
    {
        Timeline::Link link;
        link.master = master;
        link.offset = offset;
        return link;
    }

    ClipTiming const& at(Clip const* clip, Object const* of = nullptr) const
    {
        return (of ? of : timeline)->clips.at(clip);
    }

    // Six clips of 2 s one after the other on the main track, their ranges in place.
    std::vector<Clip*> sixInARow()
    {
        std::vector<Clip*> clips;
        std::vector<std::pair<Clip const*, ClipTiming>> placed;
        for (int i = 0; i < 6; ++i) {
            clips.push_back(makeClip());
            placed.emplace_back(clips.back(), timing(MainVideo, i * 2000, 2000));
        }
        put(placed);
        settle();
        return clips;
    }

    // Lets deferred calls run.
    static void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    Timeline::Controller::CpstEngine* engine(Object const* of = nullptr) const
    {
        return controller.cpstEngine(of ? of : timeline);
    }
    Composition::Object const* composition(Object const* of = nullptr) const { return engine(of)->composition(); }
    Timeline::SourceProvider& provider() const { return *controller.sourceProvider(); }
    Timeline::Controller::TransitionEngine& transitions() const { return *controller.transitionEngine(); }

    // The composition's ranges but its main range, as descriptors in ascending order.
    std::vector<Timeline::RangeDesc> descriptors(Object const* of = nullptr) const
    {
        std::vector<Timeline::RangeDesc> result;
        for (Composition::Range const* range : composition(of)->ranges) {
            if (range != composition(of)->range)
                result.push_back({range->from, range->to, range->level, range->zValue});
        }
        std::sort(result.begin(), result.end(), [](auto const& a, auto const& b) {
            return std::tie(a.from, a.to, a.level, a.zValue) < std::tie(b.from, b.to, b.level, b.zValue);
        });
        return result;
    }

    Composition::Range const* rangeAt(long long from, long long to, int level, int z, Object const* of = nullptr) const
    {
        for (Composition::Range const* range : composition(of)->ranges) {
            if (range->from == from && range->to == to && range->level == level && range->zValue == z)
                return range;
        }
        return nullptr;
    }

    Connection::Synchronizer links;
    Resource::Controller resources;
    Composition::BaseController compositions;
    Effect::Helper helper;
    Timeline::Controller controller;
    Client client;
    Object const* timeline;
};

} // namespace TimelineTest

namespace Timeline {
inline void PrintTo(RangeDesc const& desc, std::ostream* out)
{
    *out << "[" << desc.from << ", " << desc.to << ") level " << desc.level << " z " << desc.zValue;
}
} // namespace Timeline
