#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// Shows the overlay clip beside the main picture, on one side of the frame.
class SideBySide : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(SideBySide);

    static constexpr uint32_t TYPE_ID = 13;
    static constexpr uint32_t UNIQUE_ID = 32769;

    enum Side : int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    int32_t mode = Right; // a Side

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
