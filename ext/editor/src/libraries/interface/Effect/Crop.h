#pragma once

#include "Effect/VideoEffect.h"
#include "Types/Transform.h"

namespace Effect {

// The crop and rotation of a clip's picture, as one transform set by the crop tool.
class Crop : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    static constexpr uint32_t TYPE_ID = 31;

    Crop();
    Crop(Crop const& other);
    Crop& operator=(Crop const& other);
    ~Crop() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Types::Transform transform; // identity

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
