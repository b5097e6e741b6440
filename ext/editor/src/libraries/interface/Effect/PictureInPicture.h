#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

namespace Effect {

// Puts the clip's picture into a part of the frame; the transform is frame-relative (the frame is the
// unit square).
class PictureInPicture : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    // A default one is half size, centred.
    SERIALIZE_RECORD(PictureInPicture);

    static constexpr uint32_t TYPE_ID = 12;
    static constexpr uint32_t UNIQUE_ID = 32769;

    Types::Transform transform;

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
