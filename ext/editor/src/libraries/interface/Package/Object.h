#pragma once

#include "Package/CollectionAddOn.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <deque>
#include <string>

namespace Package {

// The description of a content package: the overlays it adds. Its path is set by whoever loads the
// package and is never archived (only logged).
class Object : public PubSub::Object, public virtual Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    Object();
    Object(Object const& other);
    Object& operator=(Object const& other);
    ~Object() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::deque<CollectionAddOn> overlays;
    std::string path; // folder the package is deployed to

    static Serialize::Registrator s_registrator;
};

} // namespace Package
