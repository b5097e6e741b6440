#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Transition/TransitionsPack.h"

#include <deque>

namespace Slideshow {

class Slide;
class Audio;

// What the slideshow wizard collects before it builds a slideshow: pictures, music and settings.
// Holds its slides and audios by pointer and owns none of them.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    // Takes over the other's slide and audio lists and leaves them empty.
    Object& operator=(Object&& other);

    // Removes every occurrence; the slide itself is not destroyed.
    void removeSlide(Slide const* slide);
    void removeAudio(Audio const* audio);

    std::deque<Slide const*> slides;
    std::deque<Audio const*> audios;
    long long slideDefaultDuration = 4000; // ms
    long long slideMinDuration = 2000; // ms, when slides follow the beats
    long long transitionMaxDuration = 2000; // ms
    Transition::TransitionsPack transitionPack = Transition::NoTransitions;
    bool adjustSlidesToBeats = true;

    // Not archived.
    long long slideshowDuration = 0; // ms, total
    long long audioTotalDuration = 0; // ms, the unbroken audios together

    static Serialize::Registrator s_registrator;
};

} // namespace Slideshow
