#pragma once

#include "Effect/AudioFilter.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// Removes background noise from the clip's sound.
class AudioNoiseSuppress : public AudioFilter, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(AudioNoiseSuppress);

    static constexpr uint32_t TYPE_ID = 57;
    static constexpr uint32_t UNIQUE_ID = 32773;

    int32_t levelPercent = 50; // strength

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
