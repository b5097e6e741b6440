#pragma once

// The per-timeline clipboard and the working state of one paste. State/Controller.h includes this
// file after the class, whose nested names these are; including it first works as well.
#include "State/Controller.h"
#include "Timeline/ClipTiming.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

#include <list>

namespace Timeline {
class Object;
}

namespace State {

// Archived copies of clips, named by registry id, so that a clip copied and then deleted can still
// be pasted. Holds one reference to every id of `clips`.
class Controller::Clipboard
{
public:
    Clipboard() = default;
    // A copy would give the same references back twice.
    Clipboard(Clipboard const&) = delete;
    Clipboard& operator=(Clipboard const&) = delete;
    // Gives back the references of the held ids.
    ~Clipboard();

    // Empties the four maps and gives back the references of the held ids.
    void clear();

    QMap<long long, Timeline::ClipTiming> timings; // as the clips lay in the timeline
    QMap<long long, QByteArray> clips; // without timeline and media file
    QMap<QString, QByteArray> blobs; // shared by all archives of `clips`
    QMap<long long, QPair<long long, long long>> links; // linked id to (master id, offset ms)
    // The registry the references were taken from; set by the first copy.
    Controller* controller = nullptr;
};

// Where each clipboard clip goes in one paste.
struct Controller::PasteContext
{
    Timeline::Object const* timeline = nullptr;
    QMap<long long, Timeline::ClipTiming> timings; // an id leaves once it is placed
    QMap<long long, QPair<long long, long long>> links;
    long long position = 0;
    long long origin = -1; // start of the first clip of `order`
    long long mainCursor = 0; // where the next main-track clip goes
    std::list<long long> order; // by track kind, then start; stable over ascending ids
    QMap<long long, Timeline::ClipTiming> placedTimings;
    QMap<long long, QPair<long long, long long>> placedLinks;
};

} // namespace State
