#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Types {

// A rectangle by its four edges. Only archives that hold one create it.
class Rect : public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Rect);

    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static Serialize::Registrator s_registrator;
};

// Every edge fuzzily equal, as qFuzzyCompare, with values near zero counted as zero.
bool operator==(Rect const& a, Rect const& b);
bool operator!=(Rect const& a, Rect const& b);

} // namespace Types
