#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// The clip's picture drawn with an opacity.
class Opacity : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Opacity>;

    static constexpr uint32_t TYPE_ID = 16;

    Opacity();
    explicit Opacity(double opacity);
    Opacity(Opacity const& other);
    Opacity& operator=(Opacity const& other);
    ~Opacity() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    double opacity = 1.0; // 0..1

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
