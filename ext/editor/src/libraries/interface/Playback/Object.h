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
    SERIALIZE_RECORD(Object);

    enum State : int { Stopped = 0, Playing = 1 };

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
