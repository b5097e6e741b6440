#pragma once

#include "Animation/ItemTypes.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Overlay {
class Preset;
}

namespace Media {

// The source of an overlay clip. Run-time only: the archive keeps its header.
class OverlaySource : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(OverlaySource);

    Overlay::Preset const* overlay = nullptr;
    Animation::TransformationEnvelope const* moveEnvelope = nullptr;
    long long sourcePosition = 0; // the clip timing's
    long long sourceDuration = 0; // the clip timing's

    static Serialize::Registrator s_registrator;
};

} // namespace Media
