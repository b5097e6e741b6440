#pragma once

// Entries of the controller's clip and file registry. State/Controller.h includes this file after
// the class, whose nested names these are; including it first works as well.
#include "State/Controller.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

namespace Media {
class File;
}
namespace Timeline {
class Clip;
}

namespace State {

// One clip id: the live clip, or the archive it was parked as while it is out of every timeline.
struct Controller::ClipInfo
{
    long long references = 0; // reorder commands and clipboard entries holding the id
    long long id = 0;
    long long fileId = 0; // the media file's id, kept from the last parking on
    Timeline::Clip const* clip = nullptr; // null while parked
    QByteArray data; // empty while live
    QMap<QString, QByteArray> blobs;
};

// One media file id, live or parked.
struct Controller::FileInfo
{
    long long id = 0;
    Media::File const* file = nullptr; // null while parked
    QByteArray data; // empty while live
    QMap<QString, QByteArray> blobs;
};

// Holding a clip id: reorder commands and clipboard entries take a reference while they name the
// id; giving back the last one forgets the id. Unknown ids are ignored.
void holdClipId(Controller& controller, long long id);
void releaseClipId(Controller& controller, long long id);
// Holds, or gives back, every id of a timing map once; the ids whose last reference went are added to
// `forgotten`, for the caller to forget.
void holdClipIds(Controller& controller, Controller::Timings const& timings);
void releaseClipIds(Controller& controller, Controller::Timings const& timings, std::vector<long long>& forgotten);

// The registry id of a live clip or media file, registering it when the controller has not seen it
// yet (a clip that a timeline already held when it was first observed); 0 for null.
long long clipIdOf(Controller& controller, Timeline::Clip const* clip);
long long fileIdOf(Controller& controller, Media::File const* file);

} // namespace State
