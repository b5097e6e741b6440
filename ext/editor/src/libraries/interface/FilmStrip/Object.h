#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <map>

namespace Media {
class Video;
template <class M> class Source;
} // namespace Media
namespace Types {
class Image;
}

namespace FilmStrip {

// Thumbnails of one video source by time position. Points to its source and images; owns neither.
class Object : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    Media::Source<Media::Video> const* source = nullptr;
    int width = 100; // thumbnail size in pixels
    int height = 100;
    std::map<long long, Types::Image const*> frames; // by ms into the source

    static Serialize::Registrator s_registrator;
};

} // namespace FilmStrip
