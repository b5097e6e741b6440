#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace StaticPreview {

// A still preview of a piece of media: a picture or the waveform of its sound.
class Object : public virtual Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    enum Type : int { Base = 0, Image = 1, Waveform = 2 };

    Object();
    Object(Object const& other);
    Object& operator=(Object const& other);
    ~Object() override;

    // A new preview of the same kind and content, owned by the caller; null for the base.
    virtual Object* clone() const;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    int type = Base;

    static Serialize::Registrator s_registrator;
};

} // namespace StaticPreview
