#pragma once

#include "Composition/Child.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Composition {

// A position in a composition. Its parent is not archived: the engine gives it one after a read.
class Marker : public Child, public Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    Marker();
    Marker(Marker const& other);
    Marker& operator=(Marker const& other);
    ~Marker() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    long long position = 0; // ms of the composition's time
    bool user = false; // carried for the engine that sets it

    static Serialize::Registrator s_registrator;
};

} // namespace Composition
