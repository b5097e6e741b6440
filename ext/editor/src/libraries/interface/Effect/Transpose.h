#pragma once

#include "Effect/VideoEffect.h"

namespace Effect {

// Rotation of the picture by a multiple of 90 degrees.
class Transpose : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    static constexpr uint32_t TYPE_ID = 35;

    Transpose();
    Transpose(Transpose const& other);
    Transpose& operator=(Transpose const& other);
    ~Transpose() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    int angle = 0; // degrees

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
