#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

namespace Effect {

// Rotation of the picture by a multiple of 90 degrees.
class Transpose : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Transpose);

    static constexpr uint32_t TYPE_ID = 35;

    int angle = 0; // degrees

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
