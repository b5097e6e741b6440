#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Media {

// An opened media file. For now only its identity is archived.
class File : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    File();
    File(File const& other);
    ~File() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    static Serialize::Registrator s_registrator;
};

} // namespace Media
