#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

namespace Effect {

// The crop and rotation of a clip's picture, as one transform set by the crop tool.
class Crop : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Crop>;

    static constexpr uint32_t TYPE_ID = 31;

    Crop();
    Crop(Crop const& other);
    Crop& operator=(Crop const& other);
    ~Crop() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Types::Transform transform; // identity

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
