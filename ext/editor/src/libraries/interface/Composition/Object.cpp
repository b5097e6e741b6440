#include "Composition/Object.h"

#include "Composition/Marker.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Serialize/Archive.h"

namespace Composition {

Serialize::Registrator Object::s_registrator("Composition::Object", new Object::Creator);

Serialize::ISerializable* Object::Creator::CreateObject() const
{
    return new Object;
}

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other) = default;

Object& Object::operator=(Object&& other)
{
    markers = std::move(other.markers);
    ranges = std::move(other.ranges);
    videos = std::move(other.videos);
    audios = std::move(other.audios);
    marker = other.marker;
    range = other.range;
    video = other.video;
    audio = other.audio;
    return *this;
}

Object::~Object() = default;

// Each current pointer comes just before its set.
template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "marker", marker);
    Serialize::field(archive, "markers", markers);
    Serialize::field(archive, "range", range);
    Serialize::field(archive, "ranges", ranges);
    Serialize::field(archive, "video", video);
    Serialize::field(archive, "videos", videos);
    Serialize::field(archive, "audio", audio);
    Serialize::field(archive, "audios", audios);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Composition::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Composition
