#include "State/UndoCommands.h"

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Effect/Object.h"
#include "Overlay/Preset.h"
#include "Serialize/ObjectStorage.h"
#include "State/ArchiveIO.h"
#include "State/Registry.h"
#include "Transition/Object.h"

namespace State {

template <class T> T* restoreObject(QByteArray const& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    Serialize::ObjectStorage storage;
    QMap<QString, QByteArray> const blobs;
    // A damaged archive gives no object (logged) rather than a half-applied undo step.
    return Details::readRecord<T>(bytes, blobs, storage);
}

template Animation::VolumeEnvelope* restoreObject<Animation::VolumeEnvelope>(QByteArray const&);
template Animation::TransformationEnvelope* restoreObject<Animation::TransformationEnvelope>(QByteArray const&);
template Transition::Object* restoreObject<Transition::Object>(QByteArray const&);
template Overlay::Preset* restoreObject<Overlay::Preset>(QByteArray const&);
template BeatDetection::Object* restoreObject<BeatDetection::Object>(QByteArray const&);
template Effect::Object* restoreObject<Effect::Object>(QByteArray const&);

// --- ClipCommand ---

Controller::ClipCommand::ClipCommand(Controller& controller, Timeline::Object const* timeline, long long id,
    Timeline::Clip const* before, Timeline::Clip const* after)
    : QUndoCommand(controller.scheduledCommand(timeline))
    , controller(controller)
    , clipId(id)
    , before(*before)
    , after(*after)
{
    dumpTransitions();
    dumpOverlays();
    dumpEnvelopes();
    dumpEffects();
    dumpBeats();
    // Keeps the id known while the clip is live, so that undo still finds it after the reorder
    // commands that named it were dropped.
    holdClipId(controller, clipId);
}

Controller::ClipCommand::~ClipCommand()
{
    releaseClipId(controller, clipId);
}

void Controller::ClipCommand::undo()
{
    controller.clip(
        clipId, &before, transitions, overlays, volumeEnvelopes, cropEnvelopes, moveEnvelopes, beats, effectsBefore);
}

void Controller::ClipCommand::redo()
{
    controller.clip(
        clipId, &after, transitions, overlays, volumeEnvelopes, cropEnvelopes, moveEnvelopes, beats, effectsAfter);
}

QByteArray Controller::ClipCommand::dumpObject(Serialize::ISerializable const* object)
{
    QByteArray bytes;
    QMap<QString, QByteArray> blobs;
    Details::writeRecord(object, bytes, blobs);
    return bytes;
}

void Controller::ClipCommand::dumpTransitions()
{
    transitions[before.transition] = dumpObject(before.transition);
    transitions[after.transition] = dumpObject(after.transition);
}

void Controller::ClipCommand::dumpOverlays()
{
    overlays[before.overlay] = dumpObject(before.overlay);
    overlays[after.overlay] = dumpObject(after.overlay);
}

void Controller::ClipCommand::dumpEnvelopes()
{
    volumeEnvelopes[before.volumeEnvelope] = dumpObject(before.volumeEnvelope);
    volumeEnvelopes[after.volumeEnvelope] = dumpObject(after.volumeEnvelope);
    cropEnvelopes[before.cropEnvelope] = dumpObject(before.cropEnvelope);
    cropEnvelopes[after.cropEnvelope] = dumpObject(after.cropEnvelope);
    moveEnvelopes[before.moveEnvelope] = dumpObject(before.moveEnvelope);
    moveEnvelopes[after.moveEnvelope] = dumpObject(after.moveEnvelope);
}

void Controller::ClipCommand::dumpEffects()
{
    QMap<QString, QByteArray> blobs;
    for (Effect::Object const* effect : before.effects) {
        QByteArray bytes;
        Details::writeRecord(effect, bytes, blobs);
        effectsBefore.append(bytes);
    }
    for (Effect::Object const* effect : after.effects) {
        QByteArray bytes;
        Details::writeRecord(effect, bytes, blobs);
        effectsAfter.append(bytes);
    }
}

void Controller::ClipCommand::dumpBeats()
{
    beats[before.rhythm] = dumpObject(before.rhythm);
    beats[after.rhythm] = dumpObject(after.rhythm);
}

// --- ReorderCommand ---

Controller::ReorderCommand::ReorderCommand(Controller& controller, Timeline::Object const* timeline,
    QMap<long long, Timeline::ClipTiming> timingsBefore, QMap<long long, Timeline::ClipTiming> timingsAfter,
    QMap<long long, QPair<long long, long long>> linksBefore, QMap<long long, QPair<long long, long long>> linksAfter)
    : QUndoCommand(controller.scheduledCommand(timeline))
    , controller(controller)
    , timeline(timeline)
    , timingsBefore(std::move(timingsBefore))
    , timingsAfter(std::move(timingsAfter))
    , linksBefore(std::move(linksBefore))
    , linksAfter(std::move(linksAfter))
{
    holdClipIds(this->controller, this->timingsBefore);
    holdClipIds(this->controller, this->timingsAfter);
    forEachLinkReference([this](long long id) { holdClipId(this->controller, id); });
}

Controller::ReorderCommand::~ReorderCommand()
{
    std::vector<long long> forgotten;
    releaseClipIds(controller, timingsBefore, forgotten);
    releaseClipIds(controller, timingsAfter, forgotten);
    forEachLinkReference([this, &forgotten](long long id) {
        auto const found = controller.clipInfos.find(id);
        if (found != controller.clipInfos.end() && found->references > 0 && found->references-- == 1)
            forgotten.push_back(id);
    });
    // Forgotten after the walks, which run over the entries.
    controller.forgetClips(forgotten);
}

template <class Visit> void Controller::ReorderCommand::forEachLinkReference(Visit visit) const
{
    for (auto const* links : {&linksBefore, &linksAfter}) {
        for (auto it = links->constBegin(); it != links->constEnd(); ++it) {
            visit(it.key());
            visit(it.value().first);
        }
    }
}

void Controller::ReorderCommand::undo()
{
    controller.reorder(timeline, timingsAfter, timingsBefore, linksBefore);
}

void Controller::ReorderCommand::redo()
{
    controller.reorder(timeline, timingsBefore, timingsAfter, linksAfter);
}

// --- TrackStateCommand ---

Controller::TrackStateCommand::TrackStateCommand(Controller& controller, Timeline::Object const* timeline,
    std::set<TrackTypes::TrackType> mutedBefore, std::set<TrackTypes::TrackType> mutedAfter,
    std::set<TrackTypes::TrackType> hiddenBefore, std::set<TrackTypes::TrackType> hiddenAfter)
    : QUndoCommand(controller.scheduledCommand(timeline))
    , controller(controller)
    , timeline(timeline)
    , mutedBefore(std::move(mutedBefore))
    , mutedAfter(std::move(mutedAfter))
    , hiddenBefore(std::move(hiddenBefore))
    , hiddenAfter(std::move(hiddenAfter))
{ }

Controller::TrackStateCommand::~TrackStateCommand() = default;

void Controller::TrackStateCommand::undo()
{
    controller.trackState(timeline, mutedBefore, hiddenBefore);
}

void Controller::TrackStateCommand::redo()
{
    controller.trackState(timeline, mutedAfter, hiddenAfter);
}

} // namespace State
