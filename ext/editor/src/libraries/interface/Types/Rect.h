#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Types {

// A rectangle by its four edges. Only archives that hold one create it.
class Rect : public Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    Rect();
    Rect(Rect const& other);
    Rect& operator=(Rect const& other);
    ~Rect() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static Serialize::Registrator s_registrator;
};

// Every edge fuzzily equal, as qFuzzyCompare, with values near zero counted as zero.
bool operator==(Rect const& a, Rect const& b);
bool operator!=(Rect const& a, Rect const& b);

} // namespace Types
