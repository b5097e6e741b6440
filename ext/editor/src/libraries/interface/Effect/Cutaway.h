#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// The overlay clip replaces the main picture while it plays.
class Cutaway : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Cutaway);

    static constexpr uint32_t TYPE_ID = 14;
    static constexpr uint32_t UNIQUE_ID = 32769;

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
