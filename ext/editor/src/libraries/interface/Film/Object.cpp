#include "Film/Object.h"

#include "FilmStrip/Object.h"
#include "Serialize/Archive.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

namespace Film {

Serialize::Registrator Object::s_registrator("Film::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "timelineBindings", timelineBindings);
    Serialize::field(archive, "clipBindings", clipBindings);
    Serialize::field(archive, "clip2strip", clip2strip);
    Serialize::field(archive, "expectedDuration", expectedDuration);
    Serialize::field(archive, "audioBalance", audioBalance);
    Serialize::field(archive, "fitDurationToAudio", fitDurationToAudio);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Film::Object")

} // namespace Film
