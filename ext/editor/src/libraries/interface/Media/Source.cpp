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

template <class T> std::string Source<T>::GetNameInArchive() const
{
    return NameInArchive();
}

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

template <class T> void Source<T>::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

template <class T> void Source<T>::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

template <class T> void Source<T>::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

template class Source<Video>;
template class Source<Audio>;

} // namespace Media
