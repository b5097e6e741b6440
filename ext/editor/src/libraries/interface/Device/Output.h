#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Media {
class Video;
class Audio;
} // namespace Media
namespace Playback {
class Object;
}

namespace Device {

// An output device that shows or plays a playback: a video window or an audio output. Run-time
// state: the archive holds its header only, the text log its fields.
template <class T> class Output;

template <> class Output<Media::Video> : public PubSub::Object, public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Output);

    Playback::Object const* playback = nullptr;
    int width = 0; // pixels
    int height = 0;
    unsigned int paddingColor = 0; // around the picture
    bool fullScreen = false;
    bool initialized = false; // the device is ready

    static Serialize::Registrator s_registrator;
};

template <> class Output<Media::Audio> : public PubSub::Object, public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Output);

    Playback::Object const* playback = nullptr;
    double volume = 0.0; // 1.0 is 100 %

    static Serialize::Registrator s_registrator;
};

} // namespace Device
