#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

namespace Transformation {

// One value of a crop or movement envelope: a picture transformation and an opacity.
class Object : public Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    Object();
    Object(Object const& other);
    Object(Object&& other);
    Object& operator=(Object const& other);
    Object& operator=(Object&& other);
    ~Object() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // Matrices fuzzily equal (as QTransform compares them), opacities exactly.
    bool operator==(Object const& other) const;
    bool operator!=(Object const& other) const;

    Types::Transform matrix; // identity
    int opacity = 100; // percent, 100 opaque

    static Serialize::Registrator s_registrator;
};

} // namespace Transformation
