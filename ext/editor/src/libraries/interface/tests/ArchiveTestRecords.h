#pragma once

// Records and helpers shared by the archive tests.

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Serialize/ObjectStorage.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>

// Readable QString values in test failures.
inline void PrintTo(QString const& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}

namespace Types {
class String;
class Image;
class Blob;
} // namespace Types

namespace ArchiveTest {

enum class Colour { Red = 1, Green = 2, Blue = -3 };

// Held by value inside a Node.
class Part : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Part; }
    };

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;
    template <class Archive> void InteractionWithArchive(Archive& archive);

    int value = 7;
    std::string label = "part";
};

// A record with a field of every kind.
class Node : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Node; }
    };

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;
    template <class Archive> void InteractionWithArchive(Archive& archive);

    bool flag = false;
    int number = 0;
    unsigned int unsignedNumber = 0;
    long long big = 0;
    unsigned long long unsignedBig = 0;
    double real = 0.0;
    Colour colour = Colour::Red;
    std::string text;
    Types::String const* name = nullptr;
    Types::Image const* image = nullptr;
    Types::Blob const* blob = nullptr;
    Node const* next = nullptr;
    Serialize::ISerializable const* any = nullptr;
    Part part;
    std::deque<Node const*> children;
    std::deque<Part> parts;
    std::map<long long, std::string> labels;
    std::set<int> numbers;
};

// A record that archives the fields of its base Node under "BaseOfObject".
class Derived : public Node
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Derived; }
    };

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;
    template <class Archive> void InteractionWithArchive(Archive& archive);

    int extra = 0;
};

// Written and logged, but never registered.
class Unregistered : public Serialize::ISerializable
{
public:
    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;
    template <class Archive> void InteractionWithArchive(Archive&) { }
};

// Writes root as one archive (in-memory content).
QByteArray write(Serialize::ISerializable const* root, QMap<QString, QByteArray>& contents);
QByteArray write(Serialize::ISerializable const* root);

// Reads one graph back; strings, images and blobs go to storage.
Serialize::ISerializable* read(
    QByteArray const& bytes, QMap<QString, QByteArray> const& contents, Serialize::ObjectStorage& storage);
Serialize::ISerializable* read(QByteArray const& bytes, Serialize::ObjectStorage& storage);

// One line per element: indentation by depth, the name, then the attributes in document order.
QStringList outline(QByteArray const& bytes);

// Deletes every record reachable from root (by pointer), once each.
void deleteGraph(Serialize::ISerializable* root);

} // namespace ArchiveTest
