#pragma once

#include "Animation/ItemTypes.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

#include <deque>

namespace Effect {
class Object;
}

namespace Media {

class Video;
class Audio;

// One clip as the composition engine consumes it: which picture (T = Media::Video) or sound
// (T = Media::Audio) setting of a file it reads, which span, and what to do to it. Pointers are
// borrowed; the source owns only its list of effects. Written and logged, never read by name.
template <class T> class Source : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    Source();
    Source(Source const& other);
    Source& operator=(Source const& other);
    ~Source() override;

    static char const* NameInArchive();

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    T const* source = nullptr; // a track's picture or sound part
    long long from = 0; // ms of the file composition's time
    long long to = 0;
    bool repeatFirstFrame = false; // a still for the whole span
    long long sourceDuration = 0; // the clip's
    int volume = 100; // percent
    Animation::VolumeEnvelope const* volumeEnvelope = nullptr; // not archived
    bool volumeNormalize = false;
    Animation::TransformationEnvelope const* cropEnvelope = nullptr; // not archived
    Animation::TransformationEnvelope const* moveEnvelope = nullptr; // not archived
    long long fadeIn = 0;
    long long fadeOut = 0;
    bool reversed = false;
    std::deque<Effect::Object const*> effects; // in order of application
};

template <> char const* Source<Video>::NameInArchive();
template <> char const* Source<Audio>::NameInArchive();

extern template class Source<Video>;
extern template class Source<Audio>;

} // namespace Media
