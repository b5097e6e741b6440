#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

namespace Transformation {

// One value of a crop or movement envelope: a picture transformation and an opacity.
class Object : public Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Object>;

    Object();
    Object(Object const& other);
    Object(Object&& other);
    Object& operator=(Object const& other);
    Object& operator=(Object&& other);
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // Matrices fuzzily equal (as QTransform compares them), opacities exactly.
    bool operator==(Object const& other) const;
    bool operator!=(Object const& other) const;

    Types::Transform matrix; // identity
    int opacity = 100; // percent, 100 opaque

    static Serialize::Registrator s_registrator;
};

} // namespace Transformation
