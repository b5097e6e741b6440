#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <corebase/RefCountable.h>

namespace Stream {

// A decoded stream of the processing service, made available for the media description it
// decodes (M: Media::Video or Media::Audio; I: the matching stream interface). Copies share the
// streams. Run-time state: the archive holds its header only, the text log its fields.
template <class M, class I> class Object : public PubSub::Object, public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Object);

    M const* source = nullptr;
    bool isUsing = false;
    Vorlix::RefPtr<I> impl;
    Vorlix::RefPtr<I> preview;
    long long previewTime = 0;
    bool isAvailable = false;
    long long version = 0;
    long long from = 0;
    long long to = 0;

    static Serialize::Registrator s_registrator;
};

} // namespace Stream

namespace Media {
class Video;
class Audio;
} // namespace Media
namespace Vorlix::Proc {
class IStreamVideo;
class IStreamAudio;
} // namespace Vorlix::Proc

namespace Stream {
using VideoObject = Object<Media::Video, Vorlix::Proc::IStreamVideo>;
using AudioObject = Object<Media::Audio, Vorlix::Proc::IStreamAudio>;

template <> std::string VideoObject::GetNameInArchive() const;
template <> std::string AudioObject::GetNameInArchive() const;
template <> Serialize::Registrator VideoObject::s_registrator;
template <> Serialize::Registrator AudioObject::s_registrator;
extern template class Object<Media::Video, Vorlix::Proc::IStreamVideo>;
extern template class Object<Media::Audio, Vorlix::Proc::IStreamAudio>;
} // namespace Stream
