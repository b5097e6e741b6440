#pragma once

#include "Composition/Range.h"
#include "Effect/Object.h"
#include "Media/Video.h"
#include "Message/Types.h"
#include "Types/Image.h"

#include <deque>
#include <memory>
#include <set>

namespace Composition {

// A still of a composition as it stands, read at one stage of its video graph.
class CompositionSnapshotRequest : public ::Message::Types::Request<Media::Video>
{
public:
    enum Level : int { MainMap = 0, TopMap = 1, Overlays = 2, Output = 3 };

    CompositionSnapshotRequest(Types::Image const* image, Media::Video const* video, long long time, Level level,
        std::set<Composition::Range const*> excludedRanges)
        : ::Message::Types::Request<Media::Video>(const_cast<Media::Video*>(video))
        , image(image)
        , time(time)
        , level(level)
        , excludedRanges(std::move(excludedRanges))
    { }

    Types::Image const* image; // the answer is routed to it
    long long time; // ms from the composition's start
    Level level;
    std::set<Composition::Range const*> excludedRanges;
};

// A still of one range of a composition on its own.
class RangeSnapshotRequest : public ::Message::Types::Request<Composition::Range>
{
public:
    enum TransformationLevel : int { None = 0, Crop = 1, Move = 2, All = 3 };

    RangeSnapshotRequest(Types::Image const* image, Composition::Range const* range, long long time,
        bool projectFrame, std::set<unsigned int> excludedEffects,
        std::deque<std::unique_ptr<Effect::Object const>> extraEffects, TransformationLevel transformationLevel)
        : ::Message::Types::Request<Composition::Range>(const_cast<Composition::Range*>(range))
        , image(image)
        , time(time)
        , excludedEffects(std::move(excludedEffects))
        , extraEffects(std::move(extraEffects))
        , projectFrame(projectFrame)
        , transformationLevel(transformationLevel)
    { }

    Types::Image const* image;
    long long time; // ms from the range's start
    std::set<unsigned int> excludedEffects; // uniqueId values
    std::deque<std::unique_ptr<Effect::Object const>> extraEffects;
    bool projectFrame; // false: the source's own frame size
    TransformationLevel transformationLevel;
};

// The answer to a snapshot request; the receiver takes the image.
class SnapshotNotification : public ::Message::Types::Notification<Types::Image>
{
public:
    SnapshotNotification(Types::Image const* routing, Types::Image* image)
        : ::Message::Types::Notification<Types::Image>(const_cast<Types::Image*>(routing))
        , image(image)
    { }

    Types::Image* image;
};

} // namespace Composition
