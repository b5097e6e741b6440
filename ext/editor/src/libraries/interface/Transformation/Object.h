#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Transform.h"

namespace Transformation {

// One value of a crop or movement envelope: a picture transformation and an opacity.
class Object : public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Object);

    Object(Object&& other);
    Object& operator=(Object&& other);

    // Matrices fuzzily equal (as QTransform compares them), opacities exactly.
    bool operator==(Object const& other) const;
    bool operator!=(Object const& other) const;

    Types::Transform matrix; // identity
    int opacity = 100; // percent, 100 opaque

    static Serialize::Registrator s_registrator;
};

} // namespace Transformation
