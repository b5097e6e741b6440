#pragma once

#include "Editor/Details/ObjectViewBase.h"
#include "Editor/Engine.h"
#include "Editor/TimelineAgent.h"
#include "Utility/RecursiveBoolLock.h"

#include <QList>
#include <QMap>

#include <map>
#include <memory>
#include <set>

namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Editor {

// Owns the editor records of the property panels and keeps each record's clips in step with its
// timeline: it follows the clip selection, the timeline and its clips, asks the panel whether it
// takes the clips, and tells it when to load, apply and reset. Applies wait 100 ms and a burst of
// requests gives one apply; loads after timeline or clip changes wait for the next event-loop turn.
class Controller : public Details::ObjectViewBase, public TimelineAgent, public Engine
{
public:
    enum ChangeReason : int { TimelineChange = 0, ClipChange = 1, SelectionChange = 2, EditorChange = 3 };

    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    bool isLoadScheduled(Editor::Object const* object) const override;
    bool isApplyScheduled(Editor::Object const* object) const override;
    void discardApply(Editor::Object const* object) override;
    void discardLoad(Editor::Object const* object) override;
    void scheduleApply(Editor::Object const* object) override;
    Timeline::View* agent(Editor::Object const* object) override;

protected:
    void addRequested(Editor::Object* object) override;
    void changeRequested(Editor::Object* object, Editor::Object* edited) override;
    void removeRequested(Editor::Object* object) override;

    // Only changes count: observing a timeline, a clip or a selection reports nothing here.
    using TimelineAgent::clipChanged;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before) override;
    using TimelineAgent::timelineChanged;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Object const* before) override;
    using TimelineAgent::selectionChanged;
    void selectionChanged(Selection::Set<Timeline::Clip> const* set, Selection::Set<Timeline::Clip> const* before) override;

private:
    void linkTimeline(Editor::Object const* object, Timeline::Object const* timeline);
    void unlinkTimeline(Editor::Object const* object, Timeline::Object const* timeline);
    void editorTrigger(Timeline::Object const* timeline, ChangeReason reason);
    void processPreChange(Editor::Object const* object, Editor::Object* edited, ChangeReason reason);
    void processPostChange(Editor::Object const* object, ChangeReason reason);
    void scheduledLoad();
    void scheduledApply();

    static bool isReady(Editor::Object const* object);

    QMap<Timeline::Object const*, QList<Editor::Object const*>> m_timelineRecords;
    QMap<Selection::Set<Timeline::Clip> const*, Timeline::Object const*> m_selectionTimelines;
    std::set<Editor::Object const*> m_loads;
    std::set<Editor::Object const*> m_applies;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_loadScheduler;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_applyScheduler;
    std::map<Editor::Object const*, Vorlix::RecursiveBoolLock> m_loading;
    std::map<Editor::Object const*, Vorlix::RecursiveBoolLock> m_applying;
    std::map<Editor::Object const*, Vorlix::RecursiveBoolLock> m_resetting;
};

} // namespace Editor
