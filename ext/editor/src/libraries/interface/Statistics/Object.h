#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

namespace Statistics {

// Routes the usage-statistics notifications; one shared instance, globalObject().
class Object : public Serialize::ISerializable, public PubSub::Object
{
public:
    Object();
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive&) { }
};

// The routing object of every Statistics:: notification.
Object* globalObject();

} // namespace Statistics
