#pragma once

#include "PubSub/Subscriber.h"
#include "Ruler/BeatMarks.h"
#include "Ruler/ExcludeClipsBeats.h"
#include "Ruler/View.h"
#include "Timeline/View.h"

#include <map>
#include <memory>
#include <set>

namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Ruler {

// Turns the rhythm objects of the clips into the beat marks of every ruler on the bus: marks of selected
// clips are flagged and win where they coincide with others, and clips a ruler's view excluded give none.
class Controller : public Timeline::View, public Ruler::View, public PubSub::Subscriber<Ruler::ExcludeClipsBeats>
{
public:
    // One clip's marks.
    class Engine : public ClipBeats
    {
    public:
        using ClipBeats::ClipBeats;
    };

    Controller();
    ~Controller() override;

    void notify(Ruler::ExcludeClipsBeats const& message) override;

    // Recomputes every mark and writes them into the rulers; runs deferred after any change.
    void updateBeats();
    void scheduleUpdate();

    std::map<Timeline::Clip const*, std::shared_ptr<Engine>> const& engines() const { return m_engines; }
    std::set<Timeline::Clip const*> const& excluded() const { return m_excluded; }

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;
    // Changes come as change sets, so that an edit in place is not copied to show the state before it.
    void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes) override;
    void timelineRemoved(Timeline::Object const* timeline) override;
    using Timeline::Details::ClipViewBase::clipChanged;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before) override;
    using Selection::View<Timeline::Clip>::selectionChanged;
    void selectionChanged() override;
    using Ruler::View::rulerChanged;
    void rulerChanged(Ruler::Object const* ruler, Ruler::Object const* before, Ruler::Object const* after) override;

private:
    std::map<Timeline::Clip const*, std::shared_ptr<Engine>> m_engines;
    std::set<Timeline::Clip const*> m_excluded;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_update;
};

} // namespace Ruler
