#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <set>

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

namespace Editor {

class Worker;
class Engine;

// One open clip editor: the timeline and clips it works on, whether it is switched on, the editor
// side the engine calls and the engine that owns the record. Only "enabled" and "clips" are
// archived; the three pointers are run-time links.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    Timeline::Object const* timeline = nullptr;
    Worker* worker = nullptr;
    Engine* engine = nullptr; // set by the engine that adopts the record
    bool enabled = true;
    std::set<Timeline::Clip const*> clips; // by address: the first clip is the lowest address

    static Serialize::Registrator s_registrator;
};

} // namespace Editor
