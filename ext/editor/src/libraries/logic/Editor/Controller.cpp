#include "Editor/Controller.h"

#include "Editor/Worker.h"
#include "Selection/Set.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Util/Scheduler.h"

#include <mutex>

namespace Editor {

namespace {

using Lock = std::lock_guard<Vorlix::RecursiveBoolLock>;

bool isHeld(std::map<Editor::Object const*, Vorlix::RecursiveBoolLock> const& locks, Editor::Object const* object)
{
    auto const found = locks.find(object);
    return found != locks.end() && found->second.isLocked();
}

// Whether the two states of a clip differ in its preview picture alone. No panel edits or shows the
// picture, and the pictures of a large project arrive one by one after it opens: each would otherwise
// make every panel take all of its clips again.
bool onlyPreviewDiffers(Timeline::Clip const& now, Timeline::Clip const& before)
{
    return now.preview != before.preview && now.timeline == before.timeline && now.type == before.type
        && now.name == before.name && now.enabled == before.enabled && now.overlay == before.overlay
        && now.file == before.file && now.volume == before.volume && now.volumeEnvelope == before.volumeEnvelope
        && now.volumeNormalize == before.volumeNormalize && now.cropEnvelope == before.cropEnvelope
        && now.moveEnvelope == before.moveEnvelope && now.transition == before.transition
        && now.range == before.range && now.rhythm == before.rhythm && now.stabilization == before.stabilization
        && now.mediaTrack == before.mediaTrack && now.broken == before.broken
        && now.unlimitedDuration == before.unlimitedDuration && now.sourceDuration == before.sourceDuration
        && now.effects == before.effects;
}

} // namespace

Controller::Controller()
    : PubSub::Agent("Editor::Controller")
    , m_loadScheduler(std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::scheduledLoad, 0))
    , m_applyScheduler(std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::scheduledApply, 100))
{
    Details::ObjectViewBase::ownerAdder().subscribeAll(Details::ObjectViewBase::objectTypeName());
}

Controller::~Controller()
{
    auto& adder = Details::ObjectViewBase::ownerAdder();
    if (adder.isSubscribed(Details::ObjectViewBase::objectTypeName()))
        adder.unsubscribeAll(Details::ObjectViewBase::objectTypeName());
    m_applyScheduler.reset();
    m_loadScheduler.reset();
}

bool Controller::isReady(Editor::Object const* object)
{
    return object && object->timeline && object->worker && object->engine;
}

bool Controller::isLoadScheduled(Editor::Object const* object) const
{
    return m_loads.count(object) != 0;
}

bool Controller::isApplyScheduled(Editor::Object const* object) const
{
    return m_applies.count(object) != 0;
}

void Controller::discardApply(Editor::Object const* object)
{
    m_applies.erase(object);
}

void Controller::discardLoad(Editor::Object const* object)
{
    m_loads.erase(object);
}

void Controller::scheduleApply(Editor::Object const* object)
{
    if (!object || !object->enabled || object->clips.empty())
        return;
    // Values a panel sets while it loads or resets are not written back.
    if (isHeld(m_loading, object) || isHeld(m_resetting, object))
        return;
    m_applies.insert(object);
    m_applyScheduler->schedule();
}

Timeline::View* Controller::agent(Editor::Object const*)
{
    return this;
}

void Controller::addRequested(Editor::Object* object)
{
    object->engine = this;
    Details::ObjectViewBase::addRequested(object);
    linkTimeline(object, object->timeline);
}

void Controller::changeRequested(Editor::Object* object, Editor::Object* edited)
{
    if (edited->timeline != object->timeline) {
        unlinkTimeline(object, object->timeline);
        linkTimeline(object, edited->timeline);
    }
    processPreChange(object, edited, EditorChange);
    Details::ObjectViewBase::changeRequested(object, edited);
    processPostChange(object, EditorChange);
}

void Controller::removeRequested(Editor::Object* object)
{
    unlinkTimeline(object, object->timeline);
    discardLoad(object);
    discardApply(object);
    Details::ObjectViewBase::removeRequested(object);
    // A lock held further up the stack (the panel went during its own call) stays until released.
    for (auto* locks : {&m_loading, &m_applying, &m_resetting}) {
        auto const found = locks->find(object);
        if (found != locks->end() && !found->second.isLocked())
            locks->erase(found);
    }
}

void Controller::linkTimeline(Editor::Object const* object, Timeline::Object const* timeline)
{
    if (!timeline)
        return;
    bool const first = !m_timelineRecords.contains(timeline);
    m_timelineRecords[timeline].append(object);
    if (!first)
        return;
    if (timeline->selection)
        m_selectionTimelines[timeline->selection] = timeline;
    Timeline::Details::ObjectViewBase::observe(timeline);
}

void Controller::unlinkTimeline(Editor::Object const* object, Timeline::Object const* timeline)
{
    if (!timeline || !m_timelineRecords.contains(timeline))
        return;
    QList<Editor::Object const*>& records = m_timelineRecords[timeline];
    records.removeAll(object);
    if (!records.isEmpty())
        return;
    m_timelineRecords.remove(timeline);
    for (auto it = m_selectionTimelines.begin(); it != m_selectionTimelines.end();) {
        if (it.value() == timeline)
            it = m_selectionTimelines.erase(it);
        else
            ++it;
    }
    Timeline::Details::ObjectViewBase::forget(timeline);
}

void Controller::timelineChanged(Timeline::Object const* timeline, Timeline::Object const* before)
{
    // A timeline that took a new selection set is found by its new set.
    if (before && before->selection != timeline->selection && m_timelineRecords.contains(timeline)) {
        m_selectionTimelines.remove(before->selection);
        if (timeline->selection)
            m_selectionTimelines[timeline->selection] = timeline;
    }
    editorTrigger(timeline, TimelineChange);
}

void Controller::clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before)
{
    if (clip && before && onlyPreviewDiffers(*clip, *before))
        return;
    editorTrigger(clip ? clip->timeline : nullptr, ClipChange);
}

void Controller::selectionChanged(Selection::Set<Timeline::Clip> const* set, Selection::Set<Timeline::Clip> const*)
{
    editorTrigger(m_selectionTimelines.value(set, nullptr), SelectionChange);
}

void Controller::editorTrigger(Timeline::Object const* timeline, ChangeReason reason)
{
    if (!timeline || !m_timelineRecords.contains(timeline))
        return;
    QList<Editor::Object const*> const records = m_timelineRecords.value(timeline);
    for (Editor::Object const* record : records) {
        // Removed by an earlier record's worker call.
        if (!Details::ObjectViewBase::ownedPointer(record))
            continue;
        // The change comes from the record's own apply.
        if (isHeld(m_applying, record))
            continue;
        Editor::Object copy(*record);
        if (reason == SelectionChange)
            copy.clips = timeline->selection ? timeline->selection->items : std::set<Timeline::Clip const*>();
        processPreChange(record, &copy, reason);
        Details::ObjectViewBase::doChange(record, &copy);
        processPostChange(record, reason);
    }
}

void Controller::processPreChange(Editor::Object const* object, Editor::Object* edited, ChangeReason reason)
{
    if (!isReady(object) || !isReady(edited))
        return;
    bool const applyWasScheduled = isApplyScheduled(object);
    discardApply(object);
    discardLoad(object);

    std::set<Timeline::Clip const*> clips = edited->clips;
    object->worker->filterClips(clips);
    if (!object->worker->canAccept(clips))
        clips.clear();
    edited->clips = clips;

    if (!object->enabled || object->clips.empty())
        return;
    if (edited->enabled && edited->clips == object->clips)
        return;
    if ((reason == SelectionChange || reason == EditorChange) && applyWasScheduled) {
        Lock lock(m_applying[object]);
        bool allPresent = true;
        for (Timeline::Clip const* clip : object->clips)
            allPresent = allPresent && object->timeline->clips.count(clip) != 0;
        // The pending edit goes to the clips it was made for, before they are left.
        if (allPresent)
            object->worker->onApply();
    }
    Lock lock(m_resetting[object]);
    object->worker->onReset();
}

void Controller::processPostChange(Editor::Object const* object, ChangeReason reason)
{
    if (!isReady(object) || !object->enabled || object->clips.empty() || isHeld(m_applying, object))
        return;
    if (reason == SelectionChange || reason == EditorChange) {
        Lock lock(m_loading[object]);
        object->worker->onLoad();
        return;
    }
    m_loads.insert(object);
    m_loadScheduler->schedule();
}

void Controller::scheduledLoad()
{
    std::set<Editor::Object const*> const records = std::move(m_loads);
    m_loads.clear();
    for (Editor::Object const* record : records) {
        if (!Details::ObjectViewBase::ownedPointer(record))
            continue;
        Lock lock(m_loading[record]);
        if (record->enabled && !record->clips.empty() && record->worker)
            record->worker->onLoad();
    }
}

void Controller::scheduledApply()
{
    std::set<Editor::Object const*> const records = std::move(m_applies);
    m_applies.clear();
    for (Editor::Object const* record : records) {
        if (!Details::ObjectViewBase::ownedPointer(record))
            continue;
        Lock lock(m_applying[record]);
        if (record->enabled && !record->clips.empty() && record->worker)
            record->worker->onApply();
    }
}

} // namespace Editor
