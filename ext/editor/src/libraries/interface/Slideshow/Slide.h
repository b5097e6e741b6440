#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Media {
class File;
}
namespace Types {
class String;
class Image;
} // namespace Types

namespace Slideshow {

// One picture of a slideshow. Points to its name, file and thumbnail; owns none of them.
class Slide : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Slide);

    Types::String const* name = nullptr;
    Media::File const* file = nullptr;
    Types::Image const* preview = nullptr;
    int angle = 0; // degrees
    long long duration = 0; // ms
    bool isBroken = false; // the file failed to open

    static Serialize::Registrator s_registrator;
};

} // namespace Slideshow
