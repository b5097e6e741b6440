#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

namespace AppEvents {

// Routes the application events; one shared instance, globalObject().
class Object : public Serialize::ISerializable, public PubSub::Object
{
public:
    Object();
    ~Object() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive&) { }
};

// The routing object of every AppEvents:: message.
Object* globalObject();

} // namespace AppEvents
