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
    using Creator = Serialize::Creator<Object>;

    Object();
    Object(Object const& other);
    Object& operator=(Object const& other);
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::deque<CollectionAddOn> overlays;
    std::string path; // folder the package is deployed to

    static Serialize::Registrator s_registrator;
};

} // namespace Package
