#include "State/Controller.h"

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Selection/Set.h"
#include "Serialize/ObjectStorage.h"
#include "State/ArchiveIO.h"
#include "State/Engine.h"
#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Utility/ScopedFlagInvert.h"

#include <Util/Scheduler.h>

#include "VUndoStack.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace State {

namespace {

bool contentDiffers(Timeline::Clip const& a, Timeline::Clip const& b)
{
    return a.overlay != b.overlay || a.enabled != b.enabled || a.volume != b.volume
        || a.volumeNormalize != b.volumeNormalize || a.volumeEnvelope != b.volumeEnvelope
        || a.cropEnvelope != b.cropEnvelope || a.moveEnvelope != b.moveEnvelope || a.transition != b.transition
        || a.effects != b.effects || a.rhythm != b.rhythm || a.stabilization != b.stabilization;
}

template <class T> T const* restoreAt(Controller::ObjectArchives const& archives, void const* address)
{
    auto const found = archives.constFind(address);
    return found == archives.constEnd() ? nullptr : restoreObject<T>(found.value());
}

// The rules completed a recorded state when it was made, so its owner takes it as it is; an owner that does not
// know recorded states gets it as an ordinary change.
template <class Fill> void takeAsRecorded(Controller& controller, Timeline::Object const* timeline, Fill const& fill)
{
    Timeline::Object state(*timeline);
    fill(state);
    if (controller.takeRecordedState(timeline, state))
        return;
    auto edit = controller.timelineChange(timeline);
    fill(*edit);
}

// What one change of a timeline brought in and took out, ascending by address.
struct Comings
{
    std::vector<Media::File const*> filesIn;
    std::vector<Timeline::Clip const*> clipsIn;
    std::vector<Timeline::Clip const*> clipsOut;
    std::vector<Media::File const*> filesOut;
};

// The state a timeline had before a change, read from a whole copy of it.
class WholeBefore
{
public:
    WholeBefore(Timeline::Object const& now, Timeline::Object const& previous)
        : m_now(now)
        , m_previous(previous)
    { }

    bool clipsChanged() const { return differ(m_now.clips, m_previous.clips, &Timeline::sameTiming); }
    bool linksChanged() const { return differ(m_now.links, m_previous.links, &Timeline::sameLink); }

    std::set<TrackTypes::TrackType> const& muted() const { return m_previous.mutedTracks; }
    std::set<TrackTypes::TrackType> const& hidden() const { return m_previous.hiddenTracks; }

    void comings(Comings& out) const
    {
        std::map<Timeline::Clip const*, int> clipMarks;
        std::map<Media::File const*, int> fileMarks;
        using Marked = std::pair<Timeline::Object const*, int>;
        for (auto const& [object, mark] : {Marked {&m_previous, 0x01}, Marked {&m_now, 0x10}}) {
            for (auto const& [clip, timing] : object->clips) {
                clipMarks[clip] |= mark;
                if (clip->file)
                    fileMarks[clip->file] |= mark;
            }
        }
        sortMarks(clipMarks, out.clipsIn, out.clipsOut);
        sortMarks(fileMarks, out.filesIn, out.filesOut);
    }

    void timings(Controller& controller, Controller::Timings& before, Controller::Timings& after) const
    {
        for (auto const& [clip, timing] : m_previous.clips)
            before.insert(clipIdOf(controller, clip), timing);
        for (auto const& [clip, timing] : m_now.clips)
            after.insert(clipIdOf(controller, clip), timing);
    }

    void links(Controller& controller, Controller::Links& before, Controller::Links& after) const
    {
        before = linksOf(controller, m_previous);
        after = linksOf(controller, m_now);
    }

private:
    template <class Map, class Same> static bool differ(Map const& a, Map const& b, Same const& same)
    {
        if (a.size() != b.size())
            return true;
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x->first != y->first || !same(x->second, y->second))
                return true;
        }
        return false;
    }

    template <class Key>
    static void sortMarks(std::map<Key, int> const& marks, std::vector<Key>& in, std::vector<Key>& out)
    {
        for (auto const& [key, mark] : marks) {
            if (mark == 0x10)
                in.push_back(key);
            else if (mark == 0x01)
                out.push_back(key);
        }
    }

    static Controller::Links linksOf(Controller& controller, Timeline::Object const& object)
    {
        Controller::Links links;
        for (auto const& [slave, link] : object.links) {
            if (object.clips.count(slave) && object.clips.count(link.master))
                links.insert(clipIdOf(controller, slave), qMakePair(clipIdOf(controller, link.master), link.offset));
        }
        return links;
    }

    Timeline::Object const& m_now;
    Timeline::Object const& m_previous;
};

// The same state read from the timeline as it is now with what the change set holds of before put back; nothing
// is copied but the id maps themselves. It gives what a whole copy gives, ids registered in the same order.
class ChangedBefore
{
public:
    ChangedBefore(Timeline::Object const& now, Timeline::Changes const& changes)
        : m_now(now)
        , m_changes(changes)
    { }

    bool clipsChanged() const { return anyChanged(m_changes.clips, m_now.clips, &Timeline::sameTiming); }
    bool linksChanged() const { return anyChanged(m_changes.links, m_now.links, &Timeline::sameLink); }

    std::set<TrackTypes::TrackType> const& muted() const
    {
        return m_changes.mutedTracksBefore ? *m_changes.mutedTracksBefore : m_now.mutedTracks;
    }
    std::set<TrackTypes::TrackType> const& hidden() const
    {
        return m_changes.hiddenTracksBefore ? *m_changes.hiddenTracksBefore : m_now.hiddenTracks;
    }

    void comings(Comings& out) const
    {
        // Only the files of clips that came in or went out can come in or go out.
        std::map<Media::File const*, int> fileMarks;
        for (auto const& [clip, change] : m_changes.clips) {
            bool const held = m_now.clips.count(clip) != 0;
            if (held == change.before.has_value())
                continue;
            (held ? out.clipsIn : out.clipsOut).push_back(clip);
            if (clip->file)
                fileMarks.emplace(clip->file, 0);
        }
        if (fileMarks.empty())
            return;
        for (auto const& [clip, timing] : m_now.clips) {
            auto const found = clip->file ? fileMarks.find(clip->file) : fileMarks.end();
            if (found == fileMarks.end())
                continue;
            found->second |= 0x10;
            if (!cameIn(clip))
                found->second |= 0x01;
        }
        for (Timeline::Clip const* clip : out.clipsOut) {
            if (clip->file)
                fileMarks[clip->file] |= 0x01;
        }
        for (auto const& [file, mark] : fileMarks) {
            if (mark == 0x10)
                out.filesIn.push_back(file);
            else if (mark == 0x01)
                out.filesOut.push_back(file);
        }
    }

    void timings(Controller& controller, Controller::Timings& before, Controller::Timings& after) const
    {
        // Ids go to the clips held before in address order, as a walk over the whole previous state gives them:
        // the clips that went out are taken up between those held now.
        std::less<Timeline::Clip const*> const less;
        auto change = m_changes.clips.begin();
        auto const wentOutUpTo = [&](Timeline::Clip const* clip) {
            for (; change != m_changes.clips.end() && (!clip || !less(clip, change->first)); ++change) {
                if (change->first != clip && change->second.before)
                    clipIdOf(controller, change->first);
            }
        };
        std::vector<std::pair<long long, Timeline::ClipTiming const*>> byId;
        byId.reserve(m_now.clips.size());
        for (auto const& [clip, timing] : m_now.clips) {
            wentOutUpTo(clip);
            byId.emplace_back(clipIdOf(controller, clip), &timing);
        }
        wentOutUpTo(nullptr);
        // Put in ascending order, each goes to the end of the map at once.
        std::sort(byId.begin(), byId.end());
        for (auto const& [id, timing] : byId)
            after.insert(after.constEnd(), id, *timing);
        before = after;
        for (auto const& [clip, change] : m_changes.clips) {
            if (change.before)
                before.insert(clipIdOf(controller, clip), *change.before);
            else if (m_now.clips.count(clip))
                before.remove(clipIdOf(controller, clip));
        }
    }

    void links(Controller& controller, Controller::Links& before, Controller::Links& after) const
    {
        for (auto const& [slave, link] : m_now.links) {
            if (m_now.clips.count(slave) && m_now.clips.count(link.master))
                after.insert(clipIdOf(controller, slave), qMakePair(clipIdOf(controller, link.master), link.offset));
        }
        auto const takeBefore = [&](Timeline::Clip const* slave, Timeline::Link const& link) {
            if (heldBefore(slave) && heldBefore(link.master))
                before.insert(clipIdOf(controller, slave), qMakePair(clipIdOf(controller, link.master), link.offset));
        };
        std::less<Timeline::Clip const*> const less;
        auto change = m_changes.links.begin();
        auto const changedUpTo = [&](Timeline::Clip const* slave) {
            for (; change != m_changes.links.end() && (!slave || less(change->first, slave)); ++change) {
                if (change->second.before)
                    takeBefore(change->first, *change->second.before);
            }
        };
        for (auto const& [slave, link] : m_now.links) {
            changedUpTo(slave);
            if (change != m_changes.links.end() && change->first == slave) {
                if (change->second.before)
                    takeBefore(slave, *change->second.before);
                ++change;
                continue;
            }
            takeBefore(slave, link);
        }
        changedUpTo(nullptr);
    }

private:
    // A change set may name entries that came out as they were.
    template <class Changed, class Map, class Same>
    static bool anyChanged(Changed const& changes, Map const& now, Same const& same)
    {
        for (auto const& [key, change] : changes) {
            auto const found = now.find(key);
            bool const held = found != now.end();
            if (held != change.before.has_value() || (held && !same(*change.before, found->second)))
                return true;
        }
        return false;
    }

    bool cameIn(Timeline::Clip const* clip) const
    {
        auto const change = m_changes.clips.find(clip);
        return change != m_changes.clips.end() && !change->second.before;
    }

    bool heldBefore(Timeline::Clip const* clip) const
    {
        auto const change = m_changes.clips.find(clip);
        if (change != m_changes.clips.end())
            return change->second.before.has_value();
        return m_now.clips.count(clip) != 0;
    }

    Timeline::Object const& m_now;
    Timeline::Changes const& m_changes;
};

// Turns one change of a timeline, read through `before`, into the undo commands it calls for.
template <class Before>
void recordChange(Controller& controller, Timeline::Object const* timeline, Before const& before)
{
    bool const clipsChanged = before.clipsChanged();
    bool const linksChanged = before.linksChanged();
    bool const mutedChanged = before.muted() != timeline->mutedTracks;
    bool const hiddenChanged = before.hidden() != timeline->hiddenTracks;
    if (!clipsChanged && !linksChanged && !mutedChanged && !hiddenChanged)
        return;
    controller.markAsDirty(timeline);
    if (controller.applying)
        return;
    if (mutedChanged || hiddenChanged)
        new Controller::TrackStateCommand(
            controller, timeline, before.muted(), timeline->mutedTracks, before.hidden(), timeline->hiddenTracks);
    if (!clipsChanged && !linksChanged)
        return;

    Comings comings;
    before.comings(comings);
    for (Media::File const* file : comings.filesIn)
        controller.rememberFile(file);
    for (Timeline::Clip const* clip : comings.clipsIn)
        controller.rememberClip(clip);

    // Clips the timeline held before it was followed get their ids here.
    Controller::Timings timingsBefore;
    Controller::Timings timingsAfter;
    before.timings(controller, timingsBefore, timingsAfter);
    Controller::Links linksBefore;
    Controller::Links linksAfter;
    before.links(controller, linksBefore, linksAfter);

    // Clips first: parking a clip looks up its file's id.
    for (Timeline::Clip const* clip : comings.clipsOut)
        controller.slaughterClip(clip);
    for (Media::File const* file : comings.filesOut)
        controller.slaughterFile(file);
    new Controller::ReorderCommand(controller, timeline, std::move(timingsBefore), std::move(timingsAfter),
        std::move(linksBefore), std::move(linksAfter));
}

} // namespace

// --- change recording ---

QUndoCommand* Controller::scheduledCommand(Timeline::Object const* timeline)
{
    Engine* const found = engine(timeline);
    if (!found)
        return nullptr;
    if (!found->pendingCommand) {
        found->pendingCommand = new QUndoCommand;
        if (!commitScheduler)
            commitScheduler
                = std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::commitScheduledCommands, 0);
        commitScheduler->schedule();
    }
    return found->pendingCommand;
}

void Controller::commitScheduledCommands()
{
    for (auto const& [timeline, found] : engines) {
        if (!found->pendingCommand)
            continue;
        found->undoStack->push(std::exchange(found->pendingCommand, nullptr));
        updateState(timeline);
    }
    emit commited();
}

void Controller::recordTimelineChange(Timeline::Object const* timeline, Timeline::Object const* previous)
{
    if (!timeline || !previous || !engine(timeline))
        return;
    recordChange(*this, timeline, WholeBefore(*timeline, *previous));
}

void Controller::recordTimelineChange(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    if (!timeline || !engine(timeline))
        return;
    recordChange(*this, timeline, ChangedBefore(*timeline, changes));
}

void Controller::recordClipChange(Timeline::Clip const* clip, Timeline::Clip const* previous)
{
    if (!clip || !previous || !contentDiffers(*clip, *previous))
        return;
    Timeline::Object const* timeline = clip->timeline;
    if (!timeline || !engine(timeline))
        return;
    markAsDirty(timeline);
    if (applying)
        return;
    new ClipCommand(*this, timeline, clipIdOf(*this, clip), previous, clip);
}

void Controller::slaughterTimeline(Timeline::Object const* timeline)
{
    if (!timeline)
        return;
    std::set<Media::File const*> files;
    for (auto const& [clip, timing] : timeline->clips) {
        if (clip->file)
            files.insert(clip->file);
        slaughterClip(clip);
    }
    for (Media::File const* file : files)
        slaughterFile(file);
}

// --- applying stored states ---

void Controller::reorder(
    Timeline::Object const* timeline, Timings const& current, Timings const& target, Links const& targetLinks)
{
    if (applying || !timeline)
        return;
    std::map<long long, int> marks;
    for (auto it = current.constBegin(); it != current.constEnd(); ++it)
        marks[it.key()] |= 0x01;
    for (auto it = target.constBegin(); it != target.constEnd(); ++it)
        marks[it.key()] |= 0x10;
    for (auto const& [id, mark] : marks) {
        auto const info = clipInfos.constFind(id);
        if (mark == 0x01 && info != clipInfos.constEnd() && info->clip)
            slaughterClip(info->clip);
    }

    Serialize::ObjectStorage& storage = Details::keptStorage(this);
    std::vector<Timeline::Clip const*> raised;
    std::set<long long> usedFiles;
    for (auto it = target.constBegin(); it != target.constEnd(); ++it) {
        auto const info = clipInfos.constFind(it.key());
        if (info == clipInfos.constEnd())
            continue;
        if (!info->clip) {
            raiseClip(it.key(), timeline, storage);
            if (info->clip)
                raised.push_back(info->clip);
        }
    }
    for (auto it = target.constBegin(); it != target.constEnd(); ++it) {
        auto const info = clipInfos.constFind(it.key());
        if (info != clipInfos.constEnd() && info->clip && info->clip->file)
            usedFiles.insert(fileIdOf(*this, info->clip->file));
    }
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        auto const info = clipInfos.constFind(it.key());
        if (info == clipInfos.constEnd() || info->clip || info->fileId == 0 || usedFiles.count(info->fileId))
            continue;
        auto const file = fileInfos.constFind(info->fileId);
        if (file != fileInfos.constEnd() && file->file)
            slaughterFile(file->file);
    }

    Vorlix::Util::ScopedFlagInvert const applyingGuard(applying);
    takeAsRecorded(*this, timeline, [&](Timeline::Object& state) {
        state.clips.clear();
        state.links.clear();
        for (auto it = target.constBegin(); it != target.constEnd(); ++it) {
            auto const info = clipInfos.constFind(it.key());
            if (info != clipInfos.constEnd() && info->clip)
                state.clips[info->clip] = it.value();
        }
        for (auto it = targetLinks.constBegin(); it != targetLinks.constEnd(); ++it) {
            auto const slave = clipInfos.constFind(it.key());
            auto const master = clipInfos.constFind(it.value().first);
            if (slave == clipInfos.constEnd() || master == clipInfos.constEnd() || !slave->clip || !master->clip)
                continue;
            Timeline::Link link;
            link.master = master->clip;
            link.offset = it.value().second;
            state.links[slave->clip] = link;
        }
    });
    if (!raised.empty() && timeline->selection) {
        auto edit = Selection::View<Timeline::Clip>::change(timeline->selection);
        for (Timeline::Clip const* clip : raised) {
            if (timeline->clips.count(clip))
                edit->items.insert(clip);
        }
    }
}

void Controller::trackState(Timeline::Object const* timeline, std::set<TrackTypes::TrackType> const& muted,
    std::set<TrackTypes::TrackType> const& hidden)
{
    if (applying || !timeline)
        return;
    Vorlix::Util::ScopedFlagInvert const applyingGuard(applying);
    takeAsRecorded(*this, timeline, [&](Timeline::Object& state) {
        state.mutedTracks = muted;
        state.hiddenTracks = hidden;
    });
}

void Controller::clip(long long id, Timeline::Clip const* target, ObjectArchives const& transitions,
    ObjectArchives const& overlays, ObjectArchives const& volumeEnvelopes, ObjectArchives const& cropEnvelopes,
    ObjectArchives const& moveEnvelopes, ObjectArchives const& beats, QList<QByteArray> const& effects)
{
    if (applying || !target)
        return;
    auto const info = clipInfos.constFind(id);
    // Commands run in stack order, so the clip is live; a forgotten or parked one is left alone.
    if (info == clipInfos.constEnd() || !info->clip)
        return;
    Vorlix::Util::ScopedFlagInvert const applyingGuard(applying);
    Timeline::Clip const* const live = info->clip;
    std::set<Effect::Object const*> const replaced(live->effects.begin(), live->effects.end());
    {
        auto edit = Timeline::Details::ClipViewBase::change(live);
        edit->enabled = target->enabled;
        edit->volume = target->volume;
        edit->volumeNormalize = target->volumeNormalize;
        edit->volumeEnvelope = restoreAt<Animation::VolumeEnvelope>(volumeEnvelopes, target->volumeEnvelope);
        edit->cropEnvelope = restoreAt<Animation::TransformationEnvelope>(cropEnvelopes, target->cropEnvelope);
        edit->moveEnvelope = restoreAt<Animation::TransformationEnvelope>(moveEnvelopes, target->moveEnvelope);
        edit->transition = restoreAt<Transition::Object>(transitions, target->transition);
        edit->overlay = restoreAt<Overlay::Preset>(overlays, target->overlay);
        edit->rhythm = restoreAt<BeatDetection::Object>(beats, target->rhythm);
        edit->effects.clear();
        for (QByteArray const& bytes : effects) {
            if (Effect::Object* effect = restoreObject<Effect::Object>(bytes))
                edit->effects.push_back(effect);
        }
    }
    // The clip's owner deletes only the effects its own clean-up drops: those this edit took out are its own.
    for (Effect::Object const* effect : replaced) {
        if (std::find(live->effects.begin(), live->effects.end(), effect) == live->effects.end())
            delete effect;
    }
}

// --- history ---

void Controller::undo(Timeline::Object const* timeline)
{
    commitScheduledCommands();
    if (Engine* const found = engine(timeline)) {
        found->undoStack->undo();
        updateState(timeline);
    }
}

void Controller::redo(Timeline::Object const* timeline)
{
    commitScheduledCommands();
    if (Engine* const found = engine(timeline)) {
        found->undoStack->redo();
        updateState(timeline);
    }
}

void Controller::transactionStart(Timeline::Object const* timeline)
{
    commitScheduledCommands();
    if (Engine* const found = engine(timeline)) {
        found->undoStack->startTransaction();
        updateState(timeline);
    }
}

void Controller::transactionCommit(Timeline::Object const* timeline)
{
    commitScheduledCommands();
    if (Engine* const found = engine(timeline)) {
        found->undoStack->commitTransaction();
        markAsDirty(timeline);
        updateState(timeline);
    }
}

void Controller::transactionRollback(Timeline::Object const* timeline)
{
    commitScheduledCommands();
    if (Engine* const found = engine(timeline)) {
        found->undoStack->rollbackTransaction();
        updateState(timeline);
    }
}

void Controller::flushUndoStack(Timeline::Object const* timeline)
{
    commitScheduledCommands();
    if (Engine* const found = engine(timeline))
        found->undoStack->clear();
}

VUndoStack* Controller::undoStack(Timeline::Object const* timeline) const
{
    Engine* const found = engine(timeline);
    return found ? found->undoStack : nullptr;
}

} // namespace State
