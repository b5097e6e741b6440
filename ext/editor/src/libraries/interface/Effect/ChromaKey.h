#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// Makes one colour of the clip's picture transparent.
class ChromaKey : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<ChromaKey>;

    static constexpr uint32_t TYPE_ID = 15;

    ChromaKey();
    ChromaKey(ChromaKey const& other);
    ChromaKey& operator=(ChromaKey const& other);
    ~ChromaKey() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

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
