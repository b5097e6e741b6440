#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

namespace Effect {

// Rotation of the picture by a multiple of 90 degrees.
class Transpose : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Transpose>;

    static constexpr uint32_t TYPE_ID = 35;

    Transpose();
    Transpose(Transpose const& other);
    Transpose& operator=(Transpose const& other);
    ~Transpose() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    int angle = 0; // degrees

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
