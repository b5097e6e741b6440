#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Media {
class File;
}
namespace Types {
class String;
}

namespace Slideshow {

// One music file of a slideshow. Points to its name and file; owns neither.
class Audio : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Audio);

    Types::String const* name = nullptr;
    Media::File const* file = nullptr;
    long long startPosition = 0; // ms into the file
    long long endPosition = 0; // ms into the file
    bool isBroken = false; // the file failed to open

    // Not archived: copied by the slideshow builder into the audio clip it makes.
    long long length = 0; // ms, the source's length
    int volume = 100;

    static Serialize::Registrator s_registrator;
};

} // namespace Slideshow
