#include "Media/OverlaySource.h"

#include "Animation/Item.h"
#include "Overlay/Preset.h"
#include "Serialize/Archive.h"

namespace Media {

Serialize::Registrator OverlaySource::s_registrator("OverlaySource", new OverlaySource::Creator);

OverlaySource::OverlaySource() = default;

OverlaySource::OverlaySource(OverlaySource const& other) = default;

OverlaySource& OverlaySource::operator=(OverlaySource const& other) = default;

OverlaySource::~OverlaySource() = default;

template <class Archive> void OverlaySource::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "overlay", overlay);
        Serialize::field(archive, "moveEnvelope", moveEnvelope);
        Serialize::field(archive, "sourcePosition", sourcePosition);
        Serialize::field(archive, "sourceDuration", sourceDuration);
    }
}

SERIALIZE_RECORD_DEFINITIONS(OverlaySource, "OverlaySource")

SERIALIZE_INSTANTIATE_BODY(OverlaySource);

} // namespace Media
