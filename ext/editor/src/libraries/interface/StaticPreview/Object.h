#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace StaticPreview {

// A still preview of a piece of media: a picture or the waveform of its sound.
class Object : public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Object>;

    enum Type : int { Base = 0, Image = 1, Waveform = 2 };

    Object();
    Object(Object const& other);
    Object& operator=(Object const& other);
    ~Object() override;

    // A new preview of the same kind and content, owned by the caller; null for the base.
    virtual Object* clone() const;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    int type = Base;

    static Serialize::Registrator s_registrator;
};

} // namespace StaticPreview
