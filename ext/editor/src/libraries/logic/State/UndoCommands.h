#pragma once

// The undo commands of the project state controller, nested names of its class. Apart from
// State/Controller.h, so that only their users need Qt's widgets module, where Qt 5 keeps QUndoCommand.
#include "State/Controller.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "TrackTypes/TrackType.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QUndoCommand>

#include <set>

namespace Serialize {
class ISerializable;
}
namespace Timeline {
class Object;
}

namespace State {

// A new object of type T read from an archive; null for empty bytes, and for an archive that does
// not read back as a T (logged).
template <class T> T* restoreObject(QByteArray const& bytes);

// Properties and sub-objects of one clip before and after a change. The two clip copies keep the
// sub-objects' addresses only as keys of their archives; they own nothing.
class Controller::ClipCommand : public QUndoCommand
{
public:
    ClipCommand(Controller& controller, Timeline::Object const* timeline, long long id, Timeline::Clip const* before,
        Timeline::Clip const* after);
    ~ClipCommand() override;

    void undo() override;
    void redo() override;

    Controller& controller;
    long long clipId;
    Timeline::Clip before;
    Timeline::Clip after;
    QMap<void const*, QByteArray> transitions;
    QMap<void const*, QByteArray> overlays;
    QMap<void const*, QByteArray> volumeEnvelopes;
    QMap<void const*, QByteArray> cropEnvelopes;
    QMap<void const*, QByteArray> moveEnvelopes;
    QMap<void const*, QByteArray> beats;
    QList<QByteArray> effectsBefore;
    QList<QByteArray> effectsAfter;

private:
    void dumpTransitions();
    void dumpOverlays();
    void dumpEnvelopes();
    void dumpEffects();
    void dumpBeats();
    static QByteArray dumpObject(Serialize::ISerializable const* object);
};

// Which clips a timeline holds, with their timings, and the links between them, by clip id.
class Controller::ReorderCommand : public QUndoCommand
{
public:
    ReorderCommand(Controller& controller, Timeline::Object const* timeline,
        QMap<long long, Timeline::ClipTiming> timingsBefore, QMap<long long, Timeline::ClipTiming> timingsAfter,
        QMap<long long, QPair<long long, long long>> linksBefore,
        QMap<long long, QPair<long long, long long>> linksAfter);
    // Gives back the references the constructor took.
    ~ReorderCommand() override;

    void undo() override;
    void redo() override;

    Controller& controller;
    Timeline::Object const* timeline;
    QMap<long long, Timeline::ClipTiming> timingsBefore;
    QMap<long long, Timeline::ClipTiming> timingsAfter;
    QMap<long long, QPair<long long, long long>> linksBefore;
    QMap<long long, QPair<long long, long long>> linksAfter;

private:
    // The clip ids the link maps name, each once per naming.
    template <class Visit> void forEachLinkReference(Visit visit) const;
};

// The muted and hidden track sets of a timeline.
class Controller::TrackStateCommand : public QUndoCommand
{
public:
    TrackStateCommand(Controller& controller, Timeline::Object const* timeline,
        std::set<TrackTypes::TrackType> mutedBefore, std::set<TrackTypes::TrackType> mutedAfter,
        std::set<TrackTypes::TrackType> hiddenBefore, std::set<TrackTypes::TrackType> hiddenAfter);
    ~TrackStateCommand() override;

    void undo() override;
    void redo() override;

    Controller& controller;
    Timeline::Object const* timeline;
    std::set<TrackTypes::TrackType> mutedBefore;
    std::set<TrackTypes::TrackType> mutedAfter;
    std::set<TrackTypes::TrackType> hiddenBefore;
    std::set<TrackTypes::TrackType> hiddenAfter;
};

} // namespace State
