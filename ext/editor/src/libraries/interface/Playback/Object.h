#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Media {
class Video;
class Audio;
} // namespace Media
namespace Composition {
class Marker;
class Range;
} // namespace Composition

namespace Playback {

// What a player plays, where and in which state. Run-time state: the archive holds its header
// only, the text log its fields.
class Object : public PubSub::Object, public Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Object>;

    enum State : int { Stopped = 0, Playing = 1 };

    Object();
    Object(Object const& other);
    Object& operator=(Object const& other);
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Media::Video const* video = nullptr;
    Media::Audio const* audio = nullptr;
    Composition::Marker const* position = nullptr; // holds the play position
    Composition::Range const* boundRange = nullptr;
    State state = Stopped;
    bool isBusy = false;
    bool isWaiting = false;

    static Serialize::Registrator s_registrator;
};

} // namespace Playback
