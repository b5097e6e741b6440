#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <deque>
#include <string>

namespace Serialize {

// One record announced at the top of an archive: its type and id, and how it is held.
class Predeclare : public ISerializable
{
public:
    class Creator : public BaseCreator
    {
    public:
        ISerializable* CreateObject() const override;
    };

    std::string GetNameInArchive() const override;
    void Serialize(ISerializer& serializer) const override;
    void Deserialize(IDeserializer& deserializer) override;
    void Logging(ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::string typeName;
    ObjectId oid = 0;
    // 0 for a record held by pointer, else the id of the record whose body holds it by value.
    ObjectId poid = 0;
    // Records this one holds by value, in visiting order.
    std::deque<ObjectId> refs;
};

// The list of predeclarations, in the order the predeclaration pass first met the records.
class Predeclarator : public ISerializable
{
public:
    class Creator : public BaseCreator
    {
    public:
        ISerializable* CreateObject() const override;
    };

    std::string GetNameInArchive() const override;
    void Serialize(ISerializer& serializer) const override;
    void Deserialize(IDeserializer& deserializer) override;
    void Logging(ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::deque<Predeclare> predeclarations;
};

} // namespace Serialize
