#pragma once

#include "Effect/AudioFilter.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// Removes background noise from the clip's sound.
class AudioNoiseSuppress : public AudioFilter, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<AudioNoiseSuppress>;

    static constexpr uint32_t TYPE_ID = 57;
    static constexpr uint32_t UNIQUE_ID = 32773;

    AudioNoiseSuppress();
    AudioNoiseSuppress(AudioNoiseSuppress const& other);
    AudioNoiseSuppress& operator=(AudioNoiseSuppress const& other);
    ~AudioNoiseSuppress() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    int32_t levelPercent = 50; // strength

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
