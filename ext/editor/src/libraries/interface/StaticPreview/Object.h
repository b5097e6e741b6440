#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace StaticPreview {

// A still preview of a piece of media: a picture or the waveform of its sound.
class Object : public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Object);

    enum Type : int { Base = 0, Image = 1, Waveform = 2 };

    // A new preview of the same kind and content, owned by the caller; null for the base.
    virtual Object* clone() const;

    int type = Base;

    static Serialize::Registrator s_registrator;
};

} // namespace StaticPreview
