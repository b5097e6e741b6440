#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// Makes one colour of the clip's picture transparent.
class ChromaKey : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(ChromaKey);

    static constexpr uint32_t TYPE_ID = 15;

    uint32_t color = 0xff00c800; // ARGB: opaque green
    int hueTolerance = 80; // 0..90
    int noiseLevel = 0; // 0..256
    int harshness = 1; // 0..99
    int transparency = 10; // 0..99

    // Same key values; the Effect::Object fields are not compared.
    bool isEqual(ChromaKey const& other) const;

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
