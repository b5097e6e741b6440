#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Timeline/Clip.h"

namespace Types {

// How one track of a screen recording becomes a clip. Run-time only: the archive keeps its header.
class ClipInfo : public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(ClipInfo);

    // Corner of a picture in picture; any other value is the top left.
    enum Position : int { TopLeft = 0, BottomRight = 1, TopRight = 2, BottomLeft = 4 };

    Timeline::Clip::ClipType type = Timeline::Clip::NoClip;
    int trackLevel = 0;
    Position position = TopLeft;
    double pipScale = 0.0; // relative to the frame

    static Serialize::Registrator s_registrator;
};

} // namespace Types
