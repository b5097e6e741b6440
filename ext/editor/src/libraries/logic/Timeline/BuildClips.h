#pragma once

#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Link.h"
#include "TrackTypes/TrackType.h"
#include "Types/ClipInfo.h"

#include <QPair>
#include <QSizeF>

#include <deque>
#include <map>
#include <utility>

namespace Timeline {

// A new clip with the timing it is to get; the clip belongs to whoever holds the description.
struct ClipDescription
{
    Timeline::Clip* clip = nullptr;
    ClipTiming timing;
};

// The clips a media file becomes: main (video) and linked (audio) descriptions in ascending track kind,
// and the links between them. The product frees the clips it still holds.
class FileProduct
{
public:
    FileProduct() = default;
    FileProduct(FileProduct&& other) noexcept;
    FileProduct& operator=(FileProduct&& other) noexcept;
    FileProduct(FileProduct const&) = delete;
    FileProduct& operator=(FileProduct const&) = delete;
    ~FileProduct();

    // Gives the clips to the caller; the lists keep their pointers for reading.
    void release() { m_owning = false; }

    std::map<Timeline::Clip const*, Timeline::Link> links;
    std::deque<ClipDescription> video;
    std::deque<ClipDescription> audio;

private:
    void destroyClips();

    bool m_owning = true;
};

using RequestedTrack = QPair<TrackTypes::TrackType, int>;

FileProduct buildClipsFromFile(int width, int height, Media::File const* file, RequestedTrack track);

RequestedTrack resolveTrack(Media::File::Track::Video const* track, int index, RequestedTrack fallback);
RequestedTrack resolveTrack(Media::File::Track::Audio const* track, int index, RequestedTrack fallback);

// Size of the camera picture: the scale is relative to the shorter side of the main picture.
std::pair<double, double> CalculatePipSize(QSizeF const& main, QSizeF const& camera, double scale);
// Offset of the camera picture in the corner it was recorded in.
std::pair<double, double> CalculatePipOffset(QSizeF const& main, QSizeF const& camera, Types::ClipInfo::Position pos);

} // namespace Timeline
