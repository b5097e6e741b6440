#pragma once

// What record bodies use to describe their persistent fields once for all three visitors.
//
// A record declares
//     template <class Archive> void InteractionWithArchive(Archive& ar);
// that calls Serialize::field(ar, "key", member) for each field in archive order, and implements
// the four ISerializable operations with Serialize::SerializeRecord, DeserializeRecord and
// LogRecord. Include this header only in .cpp files: it pulls in Qt.
//
// - Pointers to records ("object ref") need the pointee's complete type where the body is defined;
//   reading one of another class throws std::bad_cast.
// - Serialize::base<Base>(ar, *this) visits the fields of a base record under "BaseOfObject".
// - Serialize::asObjectId(member) marks an id (or a sequence of ids) stored as an object reference.
// - Records held by value in a sequence belong in a std::deque: its elements keep their address
//   (and so their id) while the sequence grows.
// - A field visited by one visitor only goes under `if constexpr (Serialize::IsLogging<Archive>)`.

#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ILogger.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/Markers.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Serialize {

template <class Archive> constexpr bool IsLogging = std::is_same<Archive, ILogger>::value;
template <class Archive> constexpr bool IsReading = std::is_same<Archive, IDeserializer>::value;

// Marks a field (or a sequence of them) of kind "object id": written as an object reference.
template <class T> struct AsObjectIdField
{
    T& value;
};

template <class T> AsObjectIdField<T> asObjectId(T& value)
{
    return AsObjectIdField<T> {value};
}

template <class T> AsObjectIdField<T> asObjectId(T const& value)
{
    return AsObjectIdField<T> {const_cast<T&>(value)};
}

template <class Base> class ISerializable::BaseSerializer
{
public:
    explicit BaseSerializer(Base const& object)
        : m_object(const_cast<Base&>(object))
    { }
    Base& object() const { return m_object; }

private:
    Base& m_object;
};

namespace Details {

template <class T, class Enable = void> struct Value;

template <class T> struct ScalarValue
{
    template <class Writer> static void write(Writer& writer, T const& value) { writer.formatter()->write(value); }
    static void read(IDeserializer& reader, T& value) { reader.parser()->read(value); }
};

template <> struct Value<bool> : ScalarValue<bool>
{
};
template <> struct Value<int> : ScalarValue<int>
{
};
template <> struct Value<unsigned int> : ScalarValue<unsigned int>
{
};
template <> struct Value<long long> : ScalarValue<long long>
{
};
template <> struct Value<unsigned long long> : ScalarValue<unsigned long long>
{
};
template <> struct Value<double> : ScalarValue<double>
{
};
template <> struct Value<std::string> : ScalarValue<std::string>
{
};
template <> struct Value<Types::String const*> : ScalarValue<Types::String const*>
{
};
template <> struct Value<Types::Image const*> : ScalarValue<Types::Image const*>
{
};
template <> struct Value<Types::Blob const*> : ScalarValue<Types::Blob const*>
{
};

// Untyped pointers can only be logged; the XML formatter rejects them.
template <> struct Value<void const*>
{
    template <class Writer> static void write(Writer& writer, void const* value) { writer.formatter()->write(value); }
};

// int64_t and uint64_t are long on this platform; they travel as the 64-bit kinds.
template <class T, class Wire> struct ConvertedValue
{
    template <class Writer> static void write(Writer& writer, T const& value)
    {
        Wire const wire = static_cast<Wire>(value);
        writer.formatter()->write(wire);
    }
    static void read(IDeserializer& reader, T& value)
    {
        Wire wire = static_cast<Wire>(value);
        reader.parser()->read(wire);
        value = static_cast<T>(wire);
    }
};

template <> struct Value<long> : ConvertedValue<long, long long>
{
};
template <> struct Value<unsigned long> : ConvertedValue<unsigned long, unsigned long long>
{
};

// Enumerations are stored as their int value.
template <class T> struct Value<T, std::enable_if_t<std::is_enum<T>::value>> : ConvertedValue<T, int>
{
};

// A record held by pointer: an "object ref". The read checks the class of what it finds.
template <class T> struct Value<T*, std::enable_if_t<std::is_base_of<ISerializable, std::remove_cv_t<T>>::value>>
{
    template <class Writer> static void write(Writer& writer, T* value)
    {
        writer.operator&(static_cast<ISerializable const*>(value));
    }
    static void read(IDeserializer& reader, T*& value)
    {
        ISerializable* object = nullptr;
        reader.operator&(object);
        value = object ? &dynamic_cast<T&>(*object) : nullptr;
    }
};

// A record held by value: written in full inside its holder, read in place.
template <class T> struct Value<T, std::enable_if_t<std::is_base_of<ISerializable, T>::value>>
{
    template <class Writer> static void write(Writer& writer, T const& value)
    {
        writer.operator&(static_cast<ISerializable const&>(value));
    }
    static void read(IDeserializer& reader, T& value) { reader.operator&(static_cast<ISerializable&>(value)); }
};

template <class Base> struct Value<ISerializable::BaseSerializer<Base>>
{
    template <class Writer> static void write(Writer& writer, ISerializable::BaseSerializer<Base> const& wrapper)
    {
        Base& object = wrapper.object();
        std::string const name = object.Base::GetNameInArchive();
        BodyStart const start {name.c_str(), &static_cast<ISerializable const&>(object).id};
        writer.formatter()->write(start);
        object.Base::InteractionWithArchive(writer);
        writer.formatter()->write(BodyEnd {&start});
    }
    static void read(IDeserializer& reader, ISerializable::BaseSerializer<Base> const& wrapper)
    {
        Base& object = wrapper.object();
        std::string const name = object.Base::GetNameInArchive();
        BodyStart const start {name.c_str(), &static_cast<ISerializable const&>(object).id};
        reader.parser()->read(start);
        object.Base::InteractionWithArchive(reader);
        reader.parser()->read(BodyEnd {&start});
    }
};

struct ObjectIdValue
{
    template <class Writer> static void write(Writer& writer, ObjectId const& value)
    {
        writer.formatter()->write(ObjectRef {value});
    }
    static void read(IDeserializer& reader, ObjectId& value)
    {
        ObjectRef ref {value};
        reader.parser()->read(ref);
        value = ref.id;
    }
};

template <class Container> struct Appender
{
    template <class Element, class ReadElement> static void append(Container& container, ReadElement readElement)
    {
        container.emplace_back();
        readElement(container.back());
    }
};

template <class E, class C, class A> struct Appender<std::set<E, C, A>>
{
    template <class Element, class ReadElement>
    static void append(std::set<E, C, A>& container, ReadElement readElement)
    {
        E element {};
        readElement(element);
        container.insert(std::move(element));
    }
};

// Sequences: ArrayStart, one Item per element with key "Data", ArrayEnd. Items count from 1.
template <class Container, class ElementValue> struct SequenceValue
{
    using Element = typename Container::value_type;

    template <class Writer> static void write(Writer& writer, Container const& container)
    {
        IFormatter& formatter = *writer.formatter();
        ArrayStart const start {static_cast<int>(container.size())};
        formatter.write(start);
        unsigned int index = 0;
        for (auto const& element : container) {
            ItemStart const item {++index};
            formatter.write(item);
            formatter.write(Name {"Data"});
            ElementValue::write(writer, element);
            formatter.write(ItemEnd {&item});
        }
        formatter.write(ArrayEnd {&start});
    }

    static void read(IDeserializer& reader, Container& container)
    {
        ArrayStart start {0};
        reader.parser()->read(start);
        for (int k = 1; k <= start.size; ++k) {
            ItemStart const item {static_cast<unsigned int>(k)};
            reader.parser()->read(item);
            reader.parser()->read(Name {"Data"});
            Appender<Container>::template append<Element>(
                container, [&reader](Element& element) { ElementValue::read(reader, element); });
            reader.parser()->read(ItemEnd {&item});
        }
        reader.parser()->read(ArrayEnd {&start});
    }
};

template <class E, class A> struct Value<std::deque<E, A>> : SequenceValue<std::deque<E, A>, Value<E>>
{
};
template <class E, class A> struct Value<std::vector<E, A>> : SequenceValue<std::vector<E, A>, Value<E>>
{
};
template <class E, class C, class A> struct Value<std::set<E, C, A>> : SequenceValue<std::set<E, C, A>, Value<E>>
{
};

// Maps: each item holds "Key" then "Value"; a repeated key keeps the last value read.
template <class K, class V, class C, class A> struct Value<std::map<K, V, C, A>>
{
    using Container = std::map<K, V, C, A>;

    template <class Writer> static void write(Writer& writer, Container const& container)
    {
        IFormatter& formatter = *writer.formatter();
        ArrayStart const start {static_cast<int>(container.size())};
        formatter.write(start);
        unsigned int index = 0;
        for (auto const& entry : container) {
            ItemStart const item {++index};
            formatter.write(item);
            formatter.write(Name {"Key"});
            Value<K>::write(writer, entry.first);
            formatter.write(Name {"Value"});
            Value<V>::write(writer, entry.second);
            formatter.write(ItemEnd {&item});
        }
        formatter.write(ArrayEnd {&start});
    }

    static void read(IDeserializer& reader, Container& container)
    {
        IParser& parser = *reader.parser();
        ArrayStart start {0};
        parser.read(start);
        for (int k = 1; k <= start.size; ++k) {
            ItemStart const item {static_cast<unsigned int>(k)};
            parser.read(item);
            parser.read(Name {"Key"});
            K key {};
            Value<K>::read(reader, key);
            parser.read(Name {"Value"});
            Value<V>::read(reader, container[key]);
            parser.read(ItemEnd {&item});
        }
        parser.read(ArrayEnd {&start});
    }
};

template <> struct Value<AsObjectIdField<ObjectId>>
{
    template <class Writer> static void write(Writer& writer, AsObjectIdField<ObjectId> const& field)
    {
        ObjectIdValue::write(writer, field.value);
    }
    static void read(IDeserializer& reader, AsObjectIdField<ObjectId> const& field)
    {
        ObjectIdValue::read(reader, field.value);
    }
};

template <class Container>
struct Value<AsObjectIdField<Container>, std::enable_if_t<!std::is_same<Container, ObjectId>::value>>
{
    template <class Writer> static void write(Writer& writer, AsObjectIdField<Container> const& field)
    {
        SequenceValue<Container, ObjectIdValue>::write(writer, field.value);
    }
    static void read(IDeserializer& reader, AsObjectIdField<Container> const& field)
    {
        SequenceValue<Container, ObjectIdValue>::read(reader, field.value);
    }
};

template <class T> using ValueOf = Value<std::remove_cv_t<std::remove_reference_t<T>>>;

} // namespace Details

// Visits one field: the key, then the value, in the way the visitor needs.
template <class T> void field(ISerializer& writer, char const* key, T const& value)
{
    writer.formatter()->write(Name {key});
    Details::ValueOf<T>::write(writer, value);
}

template <class T> void field(ILogger& logger, char const* key, T const& value)
{
    logger.formatter()->write(Name {key});
    Details::ValueOf<T>::write(logger, value);
}

template <class T> void field(IDeserializer& reader, char const* key, T& value)
{
    reader.parser()->read(Name {key});
    Details::ValueOf<T>::read(reader, value);
}

template <class T> void field(IDeserializer& reader, char const* key, AsObjectIdField<T> const& value)
{
    reader.parser()->read(Name {key});
    Details::Value<AsObjectIdField<T>>::read(reader, value);
}

template <class Base>
void field(IDeserializer& reader, char const* key, ISerializable::BaseSerializer<Base> const& value)
{
    reader.parser()->read(Name {key});
    Details::Value<ISerializable::BaseSerializer<Base>>::read(reader, value);
}

// Visits the fields of the base class Base of object under "BaseOfObject".
template <class Base, class Archive, class Derived> void base(Archive& archive, Derived const& object)
{
    field(archive, "BaseOfObject", ISerializable::BaseSerializer<Base>(static_cast<Base const&>(object)));
}

// The three record operations: BodyStart, the body, BodyEnd.
template <class Record> void SerializeRecord(Record const& record, ISerializer& writer)
{
    std::string const name = record.Record::GetNameInArchive();
    BodyStart const start {name.c_str(), &static_cast<ISerializable const&>(record).id};
    writer.formatter()->write(start);
    const_cast<Record&>(record).InteractionWithArchive(writer);
    writer.formatter()->write(BodyEnd {&start});
}

template <class Record> void LogRecord(Record const& record, ILogger& logger)
{
    std::string const name = record.Record::GetNameInArchive();
    BodyStart const start {name.c_str(), &static_cast<ISerializable const&>(record).id};
    logger.formatter()->write(start);
    const_cast<Record&>(record).InteractionWithArchive(logger);
    logger.formatter()->write(BodyEnd {&start});
}

template <class Record> void DeserializeRecord(Record& record, IDeserializer& reader)
{
    std::string const name = record.Record::GetNameInArchive();
    BodyStart const start {name.c_str(), &static_cast<ISerializable const&>(record).id};
    reader.parser()->read(start);
    record.InteractionWithArchive(reader);
    reader.parser()->read(BodyEnd {&start});
}

} // namespace Serialize

// Defines the operations that SERIALIZE_RECORD_OPERATIONS declares for the record named `name` in the
// archive: each visitor walks InteractionWithArchive between the body's start and end.
#define SERIALIZE_RECORD_DEFINITIONS(Record, name) SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(, Record, name)
// The same for the members of a class template, with its template head (`template <class T>`) first.
#define SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(Head, Record, name)                                                      \
    Head std::string Record::GetNameInArchive() const                                                                  \
    {                                                                                                                  \
        return name;                                                                                                   \
    }                                                                                                                  \
    SERIALIZE_TEMPLATE_RECORD_VISITS(Head, Record)
// The three visits alone, for a class template whose instances have names of their own.
#define SERIALIZE_TEMPLATE_RECORD_VISITS(Head, Record)                                                                 \
    Head void Record::Serialize(Serialize::ISerializer& serializer) const                                              \
    {                                                                                                                  \
        Serialize::SerializeRecord(*this, serializer);                                                                 \
    }                                                                                                                  \
    Head void Record::Deserialize(Serialize::IDeserializer& deserializer)                                              \
    {                                                                                                                  \
        Serialize::DeserializeRecord(*this, deserializer);                                                             \
    }                                                                                                                  \
    Head void Record::Logging(Serialize::ILogger& logger) const                                                        \
    {                                                                                                                  \
        Serialize::LogRecord(*this, logger);                                                                           \
    }

// Explicit instantiation of a record's body for the three visitors, for records whose
// InteractionWithArchive is defined in a .cpp but used as a base elsewhere.
#define SERIALIZE_INSTANTIATE_BODY(Record)                                                                             \
    template void Record::InteractionWithArchive<Serialize::ISerializer>(Serialize::ISerializer&);                     \
    template void Record::InteractionWithArchive<Serialize::IDeserializer>(Serialize::IDeserializer&);                 \
    template void Record::InteractionWithArchive<Serialize::ILogger>(Serialize::ILogger&)
