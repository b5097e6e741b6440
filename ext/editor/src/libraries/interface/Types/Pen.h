#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

class QPen;

namespace Types {

// How an outline is drawn: an ARGB colour, a width in pixels and whether it draws at all.
class Pen : public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Pen);

    static Pen fromQPen(QPen const& pen);
    QPen toQPen() const;

    unsigned int color = 0xff000000u; // QRgb: alpha, red, green, blue from the top byte down
    int width = 0;
    bool enabled = false;

    static Serialize::Registrator s_registrator;
};

} // namespace Types
