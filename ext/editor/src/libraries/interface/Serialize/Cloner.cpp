#include "Serialize/Cloner.h"

#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/Predeclare.h"
#include "Serialize/Resolver.h"
#include "Serialize/SerializerFake.h"
#include "Serialize/XmlArchive.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <deque>

namespace Serialize {

class Cloner::Impl
{
public:
    QMap<QString, QByteArray> contents;
};

Cloner::Cloner()
    : d(new Impl)
{ }

Cloner::~Cloner() = default;

void Cloner::destroy(ISerializable* object)
{
    delete object;
}

ISerializable* Cloner::cloneImpl(ISerializable const* object)
{
    if (!object)
        return nullptr;

    QByteArray bytes;
    {
        LocalContentReceiver receiver(d->contents);
        std::unique_ptr<IFormatter> formatter(MakeFormatter(bytes, receiver));
        std::unique_ptr<ISerializer> writer(ISerializer::MakeSerializer(*formatter));
        (*writer) & object;
    }

    // Each copy owns what was read for it, shared by all of its records.
    auto storage = std::make_shared<ObjectStorage>();
    ISerializable* root = nullptr;
    {
        LocalContentExtractor extractor(d->contents);
        std::unique_ptr<IParser> parser(MakeParser(bytes, extractor, *storage));
        std::unique_ptr<IDeserializer> reader(IDeserializer::MakeDeserializer(*parser));
        (*reader) & root;
    }
    if (!root || storage->count() == 0)
        return root;
    shareContent(root, storage);
    return root;
}

void Cloner::shareContent(ISerializable const* root, std::shared_ptr<void const> const& owner)
{
    if (!root)
        return;
    Resolver reached;
    std::deque<Predeclare> list;
    SerializerFake<ISerializer> pass(reached, list);
    pass.predeclare(root);
    for (Predeclare const& entry : list) {
        if (ISerializable const* record = reached.find(entry.oid))
            const_cast<ISerializable*>(record)->m_contentOwner = owner;
    }
}

} // namespace Serialize
