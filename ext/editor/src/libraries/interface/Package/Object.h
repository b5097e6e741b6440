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
    SERIALIZE_RECORD(Object);

    std::deque<CollectionAddOn> overlays;
    std::string path; // folder the package is deployed to

    static Serialize::Registrator s_registrator;
};

} // namespace Package
