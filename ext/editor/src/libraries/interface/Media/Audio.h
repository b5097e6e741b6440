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
    using Creator = Serialize::Creator<Audio>;

    // The media library's codes.
    using ChannelLayout = Vorlix::Conf::ChannelLayout;
    using SampleFormat = Vorlix::Conf::SampleFormat;

    Audio();
    Audio(Audio const& other);
    Audio(Audio&& other);
    Audio& operator=(Audio const& other);
    Audio& operator=(Audio&& other);
    ~Audio() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // Project settings offer mono, stereo and 5.1; files may carry other layouts.
    ChannelLayout channelLayout = Vorlix::Conf::ChannelLayoutStereo;
    int sampleRate = 44100;
    SampleFormat sampleFormat = Vorlix::Conf::SampleFormatS16;

    static Serialize::Registrator s_registrator;
};

} // namespace Media
