#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

namespace AppEvents {

// Routes the application events; one shared instance, globalObject().
class Object : public Serialize::ISerializable, public PubSub::Object
{
public:
    Object();
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive&) { }
};

// The routing object of every AppEvents:: message.
Object* globalObject();

} // namespace AppEvents
