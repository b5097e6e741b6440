#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "TrackTypes/TrackType.h"

namespace Timeline {

// Where a clip lies on the timeline and which part of its source it uses, in timeline ms.
class ClipTiming : public virtual Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    // Inline: a ripple copies and assigns thousands of timings in each of its stages.
    ClipTiming() = default;
    ClipTiming(ClipTiming const& other) = default;
    ClipTiming(ClipTiming&& other) = default;
    ClipTiming& operator=(ClipTiming const& other)
    {
        track = other.track;
        trackLevel = other.trackLevel;
        timestamp = other.timestamp;
        sourceDuration = other.sourceDuration;
        sourcePosition = other.sourcePosition;
        duration = other.duration;
        transitionHalf = other.transitionHalf;
        fadeInDuration = other.fadeInDuration;
        fadeOutDuration = other.fadeOutDuration;
        reversed = other.reversed;
        return *this;
    }
    ClipTiming& operator=(ClipTiming&& other) { return *this = static_cast<ClipTiming const&>(other); }
    ~ClipTiming() override = default;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    TrackTypes::TrackType track = TrackTypes::NoTrack;
    int trackLevel = 0; // overlapping clips of one track lie on different levels
    long long timestamp = 0; // start on the timeline
    // The whole source in timeline time: over the clip's sourceDuration it is the clip's speed.
    long long sourceDuration = 0;
    long long sourcePosition = 0; // where in the source the clip starts, in timeline time
    long long duration = 0;
    long long transitionHalf = 0; // the transition at the end overlaps this much of both clips
    long long fadeInDuration = 0;
    long long fadeOutDuration = 0;
    bool reversed = false;

    static Serialize::Registrator s_registrator;
};

// The same, whatever track each is on. Inline: a ripple compares thousands of timings in each of its stages.
inline bool sameTimingOnAnyTrack(ClipTiming const& a, ClipTiming const& b)
{
    return a.trackLevel == b.trackLevel && a.timestamp == b.timestamp && a.sourceDuration == b.sourceDuration
        && a.sourcePosition == b.sourcePosition && a.duration == b.duration && a.transitionHalf == b.transitionHalf
        && a.fadeInDuration == b.fadeInDuration && a.fadeOutDuration == b.fadeOutDuration && a.reversed == b.reversed;
}
// Every field equal.
inline bool sameTiming(ClipTiming const& a, ClipTiming const& b)
{
    return a.track == b.track && sameTimingOnAnyTrack(a, b);
}

} // namespace Timeline
