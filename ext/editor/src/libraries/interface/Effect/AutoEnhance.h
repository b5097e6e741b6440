#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// The colour panel's automatic corrections, each switched on or off.
class AutoEnhance : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(AutoEnhance);

    static constexpr uint32_t TYPE_ID = 1;
    // Shared with ManualEnhance: a clip has one colour correction.
    static constexpr uint32_t UNIQUE_ID = 32770;

    bool magicEnhance = false;
    bool autoContrast = false;
    bool autoSaturation = false;
    bool autoWhiteBalance = false;

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
