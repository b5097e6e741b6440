#include "Serialize/Predeclare.h"

#include "Serialize/Archive.h"

namespace Serialize {

namespace {
// The archive's own records, registered directly rather than through s_registrator members.
struct RegisterArchiveRecords
{
    RegisterArchiveRecords()
    {
        ObjectFactory factory;
        factory.RegisterType("Predeclare", new Predeclare::Creator);
        factory.RegisterType("Predeclarator", new Predeclarator::Creator);
    }
} const s_registerArchiveRecords;
} // namespace

ISerializable* Predeclare::Creator::CreateObject() const
{
    return new Predeclare;
}

std::string Predeclare::GetNameInArchive() const
{
    return "Predeclare";
}

template <class Archive> void Predeclare::InteractionWithArchive(Archive& archive)
{
    field(archive, "typeName", typeName);
    field(archive, "oid", asObjectId(oid));
    field(archive, "poid", asObjectId(poid));
    field(archive, "refs", asObjectId(refs));
}

void Predeclare::Serialize(ISerializer& serializer) const
{
    SerializeRecord(*this, serializer);
}

void Predeclare::Deserialize(IDeserializer& deserializer)
{
    DeserializeRecord(*this, deserializer);
}

void Predeclare::Logging(ILogger& logger) const
{
    LogRecord(*this, logger);
}

ISerializable* Predeclarator::Creator::CreateObject() const
{
    return new Predeclarator;
}

std::string Predeclarator::GetNameInArchive() const
{
    return "Predeclarator";
}

template <class Archive> void Predeclarator::InteractionWithArchive(Archive& archive)
{
    field(archive, "predeclarations", predeclarations);
}

void Predeclarator::Serialize(ISerializer& serializer) const
{
    SerializeRecord(*this, serializer);
}

void Predeclarator::Deserialize(IDeserializer& deserializer)
{
    DeserializeRecord(*this, deserializer);
}

void Predeclarator::Logging(ILogger& logger) const
{
    LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Predeclare);
SERIALIZE_INSTANTIATE_BODY(Predeclarator);

} // namespace Serialize
