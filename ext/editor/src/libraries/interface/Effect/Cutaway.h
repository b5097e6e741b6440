#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

namespace Effect {

// The overlay clip replaces the main picture while it plays.
class Cutaway : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Cutaway>;

    static constexpr uint32_t TYPE_ID = 14;
    static constexpr uint32_t UNIQUE_ID = 32769;

    Cutaway();
    Cutaway(Cutaway const& other);
    Cutaway& operator=(Cutaway const& other);
    ~Cutaway() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
