#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <map>

namespace Timeline {
class Object;
class Clip;
} // namespace Timeline
namespace FilmStrip {
class Object;
}

namespace Film {

// The film-maker wizard's state: which timelines and clips it bound to each other, the thumbnail
// strip of each clip, the film's expected length and the balance of clip sound against music.
// Points to what its maps name; owns none of it.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    // The shortest film the wizard makes, in milliseconds.
    static constexpr long long MIN_DURATION = 5000;

    std::map<Timeline::Object const*, Timeline::Object const*> timelineBindings;
    std::map<Timeline::Clip const*, Timeline::Clip const*> clipBindings;
    std::map<Timeline::Clip const*, FilmStrip::Object const*> clip2strip;
    long long expectedDuration = MIN_DURATION; // ms
    int audioBalance = 0; // clip sound -100 .. 100 music
    bool fitDurationToAudio = false;

    static Serialize::Registrator s_registrator;
};

} // namespace Film
