#include "Ruler/Controller.h"

#include "Selection/Set.h"
#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Util/Scheduler.h"

#include <vector>

namespace Ruler {

Controller::Controller()
    : PubSub::Agent("Ruler::Controller")
    , m_update(std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::updateBeats, 0))
{
    Ruler::View::observerAdder().subscribeAll(Ruler::View::objectTypeName());
    subscribeAll(Ruler::View::objectTypeName());
}

Controller::~Controller()
{
    unsubscribeAll(Ruler::View::objectTypeName());
    Ruler::View::observerAdder().unsubscribeAll(Ruler::View::objectTypeName());
}

void Controller::scheduleUpdate()
{
    m_update->schedule();
}

void Controller::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    Timeline::View::timelineChanged(timeline, before, after);
    // A timeline leaving the view: its engines go in timelineRemoved, and the marks stay until the next update.
    if (after != timeline)
        return;
    for (auto const& entry : before->clips) {
        if (!after->clips.count(entry.first))
            m_engines.erase(entry.first);
    }
    for (auto const& entry : after->clips) {
        Timeline::Clip const* clip = entry.first;
        if (clip->rhythm && !before->clips.count(clip) && !m_engines.count(clip))
            m_engines[clip] = std::make_shared<Engine>(clip);
    }
    scheduleUpdate();
}

void Controller::timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    followChanges(timeline, changes);
    for (auto const& [clip, change] : changes.clips) {
        if (change.before && !change.after)
            m_engines.erase(clip);
        else if (!change.before && change.after && clip->rhythm && !m_engines.count(clip))
            m_engines[clip] = std::make_shared<Engine>(clip);
    }
    scheduleUpdate();
}

void Controller::timelineRemoved(Timeline::Object const* timeline)
{
    for (auto it = m_engines.begin(); it != m_engines.end();) {
        if (it->first->timeline == timeline)
            it = m_engines.erase(it);
        else
            ++it;
    }
}

void Controller::clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before)
{
    // A clip without a rhythm gives no marks: its previews and names arriving change none.
    if (!clip->rhythm && !before->rhythm)
        return;
    if (clip->rhythm && !before->rhythm && !m_engines.count(clip))
        m_engines[clip] = std::make_shared<Engine>(clip);
    else if (!clip->rhythm && before->rhythm)
        m_engines.erase(clip);
    scheduleUpdate();
}

void Controller::selectionChanged()
{
    scheduleUpdate();
}

void Controller::notify(Ruler::ExcludeClipsBeats const& message)
{
    m_excluded = message.clips;
    scheduleUpdate();
}

void Controller::rulerChanged(Ruler::Object const*, Ruler::Object const* before, Ruler::Object const* after)
{
    if (before->timeline == after->timeline)
        return;
    if (before->timeline && timelineIsObserved(before->timeline))
        timelineForget(before->timeline);
    if (after->timeline && !timelineIsObserved(after->timeline))
        timelineObserve(after->timeline);
}

void Controller::updateBeats()
{
    static std::set<Timeline::Clip const*> const none;
    auto const& sets = Selection::View<Timeline::Clip>::knownObjects();
    std::set<Timeline::Clip const*> const& selection = sets.empty() ? none : sets.begin()->first->items;

    std::map<Timeline::Clip const*, ClipBeats*> engines;
    for (auto const& [clip, engine] : m_engines)
        engines[clip] = engine.get();
    std::map<long long, bool> const marks = mergeBeatMarks(engines, selection, m_excluded);

    std::vector<Ruler::Object const*> rulers;
    for (auto const& entry : Ruler::View::knownObjects()) {
        // Every ruler's view redraws and its timeline's anchors follow a change: unchanged marks send none.
        if (entry.first->beats != marks)
            rulers.push_back(entry.first);
    }
    for (Ruler::Object const* ruler : rulers) {
        auto edit = Ruler::View::change(ruler);
        edit->beats = marks;
    }
}

} // namespace Ruler
