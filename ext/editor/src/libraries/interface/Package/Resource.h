#pragma once

#include "Serialize/ISerializable.h"

#include <string>

namespace Package {

// A resource file of a content package; overlay items refer to it by its id. Only ever a value
// inside a CollectionAddOn, so it has no creator.
class Resource : public Serialize::ISerializable
{
public:
    Resource();
    Resource(Resource const& other);
    Resource& operator=(Resource const& other);
    ~Resource() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::string type; // kind of resource
    // The resource id. Hides the object id of the archive base on purpose: reach that through
    // Serialize::ISerializable.
    std::string id;
    std::string file; // path inside the package
};

} // namespace Package
