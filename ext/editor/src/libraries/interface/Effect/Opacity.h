#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// The clip's picture drawn with an opacity.
class Opacity : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Opacity);

    static constexpr uint32_t TYPE_ID = 16;

    explicit Opacity(double opacity);

    double opacity = 1.0; // 0..1

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
