#include "Stream/Object.h"

#include "Media/Audio.h"
#include "Media/Video.h"
#include "Serialize/Archive.h"

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Stream {

template <class M, class I> Object<M, I>::Object() = default;

template <class M, class I> Object<M, I>::Object(Object const& other) = default;

template <class M, class I> Object<M, I>& Object<M, I>::operator=(Object const& other) = default;

template <class M, class I> Object<M, I>::~Object() = default;

template <> std::string VideoObject::GetNameInArchive() const
{
    return "StreamObjectVideo";
}

template <> std::string AudioObject::GetNameInArchive() const
{
    return "StreamObjectAudio";
}

template <class M, class I> template <class Archive> void Object<M, I>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "source", source);
        Serialize::field(archive, "impl", static_cast<void const*>(impl.get()));
        Serialize::field(archive, "preview", static_cast<void const*>(preview.get()));
        Serialize::field(archive, "previewTime", previewTime);
        Serialize::field(archive, "isAvailable", isAvailable);
        Serialize::field(archive, "isUsing", isUsing);
        Serialize::field(archive, "version", version);
        Serialize::field(archive, "from", from);
        Serialize::field(archive, "to", to);
    } else {
        (void)archive;
    }
}

template <class M, class I> void Object<M, I>::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

template <class M, class I> void Object<M, I>::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

template <class M, class I> void Object<M, I>::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

template <> Serialize::Registrator VideoObject::s_registrator("StreamObjectVideo", new VideoObject::Creator);
template <> Serialize::Registrator AudioObject::s_registrator("StreamObjectAudio", new AudioObject::Creator);

template class Object<Media::Video, Vorlix::Proc::IStreamVideo>;
template class Object<Media::Audio, Vorlix::Proc::IStreamAudio>;

} // namespace Stream
