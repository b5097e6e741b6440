#pragma once

#include "Composition/Child.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Composition {

// A time range of one source in a composition, placed on a level.
class Range : public Child, public Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    Range();
    Range(Range const& other);
    Range& operator=(Range const& other);
    ~Range() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    long long from = 0; // ms of the composition's time
    long long to = 0;
    int level = 0;
    int zValue = 0; // order within the level
    bool enabled = true;

    static Serialize::Registrator s_registrator;
};

} // namespace Composition
