#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

namespace Command {

// Routes the application's command messages; one shared instance, globalCommandObject().
class Object : public Serialize::ISerializable, public PubSub::Object
{
public:
    Object();
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive&) { }
};

// The routing object of every Command:: message; subscribe to it to receive the whole family.
Object* globalCommandObject();

} // namespace Command
