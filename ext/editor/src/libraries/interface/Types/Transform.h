#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

class QTransform;

namespace Types {

// A 3 x 3 picture transformation in QTransform's convention: a point is a row vector multiplied on
// the left, m31 and m32 translate, m13, m23 and m33 form the projective column.
class Transform : public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Transform);

    static Transform fromQTransform(QTransform const& transform);
    QTransform toQTransform() const;

    double m11 = 1;
    double m12 = 0;
    double m13 = 0;
    double m21 = 0;
    double m22 = 1;
    double m23 = 0;
    double m31 = 0;
    double m32 = 0;
    double m33 = 1;

    static Serialize::Registrator s_registrator;
};

} // namespace Types
