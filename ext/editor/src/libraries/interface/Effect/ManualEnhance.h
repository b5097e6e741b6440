#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// The colour panel's sliders; every default leaves the picture unchanged.
class ManualEnhance : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(ManualEnhance);

    static constexpr uint32_t TYPE_ID = 23;
    // Shared with AutoEnhance: a clip has one colour correction.
    static constexpr uint32_t UNIQUE_ID = 32770;

    double gamma = 1.0; // factor
    int32_t highlights = 0;
    int32_t shadows = 0;
    int32_t brightness = 0;
    int32_t contrast = 0;
    double saturation = 1.0; // factor
    int32_t hue = 0;
    int32_t temperature = 0;
    int32_t tint = 0;

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
