#pragma once

#include "Media/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <formatconf/SampleInfo.h>

namespace Media {

// Sound settings of a timeline, a composition or a file's audio track, in the media library's codes.
class Audio : public Media::Object, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Audio);

    // The media library's codes.
    using ChannelLayout = Vorlix::Conf::ChannelLayout;
    using SampleFormat = Vorlix::Conf::SampleFormat;

    Audio(Audio&& other);
    Audio& operator=(Audio&& other);

    // Project settings offer mono, stereo and 5.1; files may carry other layouts.
    ChannelLayout channelLayout = Vorlix::Conf::ChannelLayoutStereo;
    int sampleRate = 44100;
    SampleFormat sampleFormat = Vorlix::Conf::SampleFormatS16;

    static Serialize::Registrator s_registrator;
};

} // namespace Media
