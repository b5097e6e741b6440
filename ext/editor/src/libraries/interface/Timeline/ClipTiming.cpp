#include "Timeline/ClipTiming.h"

#include "Serialize/Archive.h"

namespace Timeline {

Serialize::Registrator ClipTiming::s_registrator("Timeline::ClipTiming", new ClipTiming::Creator);

Serialize::ISerializable* ClipTiming::Creator::CreateObject() const
{
    return new ClipTiming;
}

// Projects spell both fade keys without the t of "Duration"; so must we.
template <class Archive> void ClipTiming::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "track", track);
    Serialize::field(archive, "trackLevel", trackLevel);
    Serialize::field(archive, "timestamp", timestamp);
    Serialize::field(archive, "sourceDuration", sourceDuration);
    Serialize::field(archive, "sourcePosition", sourcePosition);
    Serialize::field(archive, "duration", duration);
    Serialize::field(archive, "transitionHalf", transitionHalf);
    Serialize::field(archive, "fadeInDuraion", fadeInDuration);
    Serialize::field(archive, "fadeOutDuraion", fadeOutDuration);
    Serialize::field(archive, "reversed", reversed);
}

SERIALIZE_RECORD_DEFINITIONS(ClipTiming, "Timeline::ClipTiming")

SERIALIZE_INSTANTIATE_BODY(ClipTiming);

} // namespace Timeline
