#pragma once

#include "Serialize/ObjectFactory.h"
#include "Serialize/ObjectId.h"

#include <memory>
#include <string>

namespace Serialize {

class ISerializer;
class IDeserializer;
class ILogger;
class Cloner;

// Base of every archived model record. Each construction (default, copy or move) takes a fresh id;
// assignment keeps the target's id.
class ISerializable
{
public:
    class MemoryObjectId
    {
    public:
        static ObjectId GetNextId();
    };

    // Wraps a record so that the fields of its base class Base are visited as a nested body
    // (key "BaseOfObject"); see Serialize/Archive.h.
    template <class Base> class BaseSerializer;

    ISerializable();
    ISerializable(ISerializable const& other);
    ISerializable(ISerializable&& other) noexcept;
    // No move assignment of its own: records inherit this class virtually, and moving the
    // base twice would be wrong; assigning an rvalue copies.
    ISerializable& operator=(ISerializable const& other);
    virtual ~ISerializable();

    virtual std::string GetNameInArchive() const = 0;
    virtual void Serialize(ISerializer& serializer) const = 0;
    virtual void Deserialize(IDeserializer& deserializer) = 0;
    virtual void Logging(ILogger& logger) const = 0;

    ObjectId const id;

private:
    friend class Cloner;

    // Set on deep copies: keeps the strings, images and blobs the copy points to alive for as
    // long as any record of the copy (or a copy of one) exists.
    std::shared_ptr<void const> m_contentOwner;
};

} // namespace Serialize

// Declares, in a record's class, the four operations of a record whose fields InteractionWithArchive
// visits; the record's .cpp defines them with SERIALIZE_RECORD_DEFINITIONS (Serialize/Archive.h).
#define SERIALIZE_RECORD_OPERATIONS                                                                                    \
    std::string GetNameInArchive() const override;                                                                     \
    void Serialize(Serialize::ISerializer& serializer) const override;                                                 \
    void Deserialize(Serialize::IDeserializer& deserializer) override;                                                 \
    void Logging(Serialize::ILogger& logger) const override

// Declares what every record class Class has alike: its creator, its default and copy construction,
// copy assignment and destructor (defined in its .cpp), the record operations and the field visit.
#define SERIALIZE_RECORD(Class)                                                                                        \
    using Creator = Serialize::Creator<Class>;                                                                         \
    Class();                                                                                                           \
    Class(Class const& other);                                                                                         \
    Class& operator=(Class const& other);                                                                              \
    ~Class() override;                                                                                                 \
    SERIALIZE_RECORD_OPERATIONS;                                                                                       \
    template <class Archive> void InteractionWithArchive(Archive& archive)
