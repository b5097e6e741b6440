#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

#include <map>

namespace Timeline {
class Object;
}

namespace Ruler {

// The beat marks that the timeline ruler shows. The marks are derived data: the archive keeps only
// the header.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    Object();
    Object(Object const& other);
    Object(Object&& other);
    Object& operator=(Object const& other);
    Object& operator=(Object&& other);
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Timeline::Object const* timeline = nullptr; // borrowed
    std::map<long long, bool> beats; // timeline ms, with the ruler controller's flag
};

} // namespace Ruler
