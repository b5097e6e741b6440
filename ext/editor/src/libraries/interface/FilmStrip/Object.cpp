#include "FilmStrip/Object.h"

#include "Media/Source.h"
#include "Media/Video.h"
#include "Serialize/Archive.h"

namespace FilmStrip {

Serialize::Registrator Object::s_registrator("FilmStrip::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "source", source);
    Serialize::field(archive, "width", width);
    Serialize::field(archive, "height", height);
    Serialize::field(archive, "frames", frames);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "FilmStrip::Object")

} // namespace FilmStrip
