#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

namespace Effect {

// The crop and rotation of a clip's picture, as one transform set by the crop tool.
class Crop : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Crop);

    static constexpr uint32_t TYPE_ID = 31;

    Types::Transform transform; // identity

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
