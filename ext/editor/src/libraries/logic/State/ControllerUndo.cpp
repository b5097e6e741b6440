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
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Utility/ScopedFlagInvert.h"

#include <Util/Scheduler.h>

#include "VUndoStack.h"

#include <map>
#include <utility>
#include <vector>

namespace State {

namespace {

bool clipsDiffer(Timeline::Object const& a, Timeline::Object const& b)
{
    if (a.clips.size() != b.clips.size())
        return true;
    for (auto x = a.clips.begin(), y = b.clips.begin(); x != a.clips.end(); ++x, ++y) {
        if (x->first != y->first || !Timeline::sameTiming(x->second, y->second))
            return true;
    }
    return false;
}

bool linksDiffer(Timeline::Object const& a, Timeline::Object const& b)
{
    if (a.links.size() != b.links.size())
        return true;
    for (auto x = a.links.begin(), y = b.links.begin(); x != a.links.end(); ++x, ++y) {
        if (x->first != y->first || x->second.master != y->second.master || x->second.offset != y->second.offset)
            return true;
    }
    return false;
}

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
    bool const clipsChanged = clipsDiffer(*timeline, *previous);
    bool const linksChanged = linksDiffer(*timeline, *previous);
    bool const mutedChanged = timeline->mutedTracks != previous->mutedTracks;
    bool const hiddenChanged = timeline->hiddenTracks != previous->hiddenTracks;
    if (!clipsChanged && !linksChanged && !mutedChanged && !hiddenChanged)
        return;
    markAsDirty(timeline);
    if (applying)
        return;
    if (mutedChanged || hiddenChanged)
        new TrackStateCommand(*this, timeline, previous->mutedTracks, timeline->mutedTracks, previous->hiddenTracks,
            timeline->hiddenTracks);
    if (!clipsChanged && !linksChanged)
        return;

    std::map<Timeline::Clip const*, int> clipMarks;
    std::map<Media::File const*, int> fileMarks;
    for (auto const& [clip, timing] : previous->clips) {
        clipMarks[clip] |= 0x01;
        if (clip->file)
            fileMarks[clip->file] |= 0x01;
    }
    for (auto const& [clip, timing] : timeline->clips) {
        clipMarks[clip] |= 0x10;
        if (clip->file)
            fileMarks[clip->file] |= 0x10;
    }
    for (auto const& [file, mark] : fileMarks) {
        if (mark == 0x10)
            rememberFile(file);
    }
    for (auto const& [clip, mark] : clipMarks) {
        if (mark == 0x10)
            rememberClip(clip);
    }

    // Clips the timeline held before it was followed get their ids here.
    Timings timingsBefore;
    Timings timingsAfter;
    for (auto const& [clip, timing] : previous->clips)
        timingsBefore.insert(clipIdOf(*this, clip), timing);
    for (auto const& [clip, timing] : timeline->clips)
        timingsAfter.insert(clipIdOf(*this, clip), timing);
    auto const linksOf = [this](Timeline::Object const& object) {
        Links links;
        for (auto const& [slave, link] : object.links) {
            if (object.clips.count(slave) && object.clips.count(link.master))
                links.insert(clipIdOf(*this, slave), qMakePair(clipIdOf(*this, link.master), link.offset));
        }
        return links;
    };
    Links linksBefore = linksOf(*previous);
    Links linksAfter = linksOf(*timeline);

    // Clips first: parking a clip looks up its file's id.
    for (auto const& [clip, mark] : clipMarks) {
        if (mark == 0x01)
            slaughterClip(clip);
    }
    for (auto const& [file, mark] : fileMarks) {
        if (mark == 0x01)
            slaughterFile(file);
    }
    new ReorderCommand(*this, timeline, std::move(timingsBefore), std::move(timingsAfter), std::move(linksBefore),
        std::move(linksAfter));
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
    {
        auto edit = timelineChange(timeline);
        edit->clips.clear();
        edit->links.clear();
        for (auto it = target.constBegin(); it != target.constEnd(); ++it) {
            auto const info = clipInfos.constFind(it.key());
            if (info != clipInfos.constEnd() && info->clip)
                edit->clips[info->clip] = it.value();
        }
        for (auto it = targetLinks.constBegin(); it != targetLinks.constEnd(); ++it) {
            auto const slave = clipInfos.constFind(it.key());
            auto const master = clipInfos.constFind(it.value().first);
            if (slave == clipInfos.constEnd() || master == clipInfos.constEnd() || !slave->clip || !master->clip)
                continue;
            Timeline::Link link;
            link.master = master->clip;
            link.offset = it.value().second;
            edit->links[slave->clip] = link;
        }
    }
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
    auto edit = timelineChange(timeline);
    edit->mutedTracks = muted;
    edit->hiddenTracks = hidden;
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
    auto edit = Timeline::Details::ClipViewBase::change(info->clip);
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
