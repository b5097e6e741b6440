#pragma once

#include "Media/Audio.h"
#include "Media/Video.h"
#include "Message/ChangeSet.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Link.h"
#include "TrackTypes/TrackType.h"

#include <deque>
#include <functional>
#include <map>
#include <set>

namespace Composition {
class Object;
}
namespace Selection {
template <class T> class Set;
}

namespace Timeline {

class Clip;
class Changes;

// The project timeline: its picture and sound settings, its clips with where each lies, the links
// between clips and the track states. It owns none of the clips, compositions or selections it
// names.
//
// The queries look clips up in `clips` and throw std::out_of_range for a clip the rule needs that
// is not there: the timeline's callers only ever pass its own clips.
class Object : public virtual Serialize::ISerializable,
               public virtual Media::Video,
               public virtual Media::Audio,
               public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    using TrackTiming = std::multimap<long long, Clip const*>;

    Object();
    Object(Object const& other);
    Object(Object&& other);
    Object& operator=(Object const& other);
    Object& operator=(Object&& other);
    ~Object() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // The clips of one track by timestamp; equal timestamps keep the order of `clips`.
    TrackTiming trackTiming(TrackTypes::TrackType track) const;
    std::set<Clip const*> clipsAt(TrackTypes::TrackType track) const;
    // The clips of one track that cover a time: a clip covers its start, not its end.
    std::set<Clip const*> clipsAt(TrackTypes::TrackType track, long long time) const;
    // Where the clips that start last end; earlier clips do not count, however long.
    long long trackDuration(TrackTiming const& timing) const;
    // Whether a split `offset` ms after the clip's start leaves both parts MIN_DURATION long and,
    // on the main track, stays out of the transitions at either end.
    bool canSplit(Clip const* clip, long long offset) const;
    // The same answer with the main track's `trackTiming` made by the caller: one asking for many clips makes it
    // once instead of walking every clip for each.
    bool canSplit(Clip const* clip, long long offset, TrackTiming const& mainTiming) const;
    // Removes the clips of the track from `clips` only; the timeline controller drops their links.
    Object& clearTrack(TrackTypes::TrackType track);
    // The clip, then every clip that hangs on it through links, level by level.
    std::deque<Clip const*> clipHeap(Clip const* clip) const;
    // Hidden tracks switch pictures off, muted tracks sound; the sound of a video clip (track 48)
    // falls silent with the track of its video clip.
    bool isDisabledByTrack(Clip const* clip) const;

    Composition::Object const* composition = nullptr; // not archived: set by the timeline controller
    std::map<Clip const*, ClipTiming> clips;
    std::map<Clip const*, Link> links; // slave to its link
    std::set<TrackTypes::TrackType> hiddenTracks;
    std::set<TrackTypes::TrackType> mutedTracks;
    Selection::Set<Clip> const* selection = nullptr; // not archived: given by the timeline controller

    static Serialize::Registrator s_registrator;
};

} // namespace Timeline

namespace Message {

// Changes of a timeline can be told by the clips and links they touched.
template <> struct ChangeSetOf<Timeline::Object>
{
    using type = Timeline::Changes;
    static void withBefore(Timeline::Object const& after, Timeline::Changes const& changes,
        std::function<void(Timeline::Object const*)> const& use);
};

} // namespace Message
