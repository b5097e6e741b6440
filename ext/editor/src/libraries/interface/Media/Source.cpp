#include "Media/Source.h"

#include "Animation/Item.h"
#include "Effect/Object.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Serialize/Archive.h"

namespace Media {

template <> char const* Source<Video>::NameInArchive()
{
    return "MediaSourceVideo";
}

template <> char const* Source<Audio>::NameInArchive()
{
    return "MediaSourceAudio";
}

template <class T> Source<T>::Source() = default;

template <class T> Source<T>::Source(Source const& other) = default;

template <class T> Source<T>& Source<T>::operator=(Source const& other) = default;

template <class T> Source<T>::~Source() = default;

// "effects" comes before "reversed"; the envelopes are not archived.
template <class T> template <class Archive> void Source<T>::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "source", source);
    Serialize::field(archive, "from", from);
    Serialize::field(archive, "to", to);
    Serialize::field(archive, "repeatFirstFrame", repeatFirstFrame);
    Serialize::field(archive, "sourceDuration", sourceDuration);
    Serialize::field(archive, "volume", volume);
    Serialize::field(archive, "volumeNormalize", volumeNormalize);
    Serialize::field(archive, "fadeIn", fadeIn);
    Serialize::field(archive, "fadeOut", fadeOut);
    Serialize::field(archive, "effects", effects);
    Serialize::field(archive, "reversed", reversed);
}

SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(template <class T>, Source<T>, NameInArchive())

template class Source<Video>;
template class Source<Audio>;

} // namespace Media
