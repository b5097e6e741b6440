#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <QString>

#include <cstdint>
#include <string>

namespace Transition {

// How the overlap of the two clips of a transition is obtained.
enum OverlapStrategy : int {
    Smart = 0, // trim the clips
    Freeze = 1, // hold a frame
    Stretch = 2 // slow the clips down
};

// A transition between clips, listed in a catalogue or attached to the end of a clip. Concrete
// transitions derive from it and archive their own fields after this part.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    // Drag-and-drop type of transition records.
    static QString const mimeType;

    // The transition type id. Hides the object id of the archive base on purpose: reach that
    // through Serialize::ISerializable.
    uint32_t id = 0;
    std::string tag; // text key naming the transition
    std::string description; // key of the description text
    OverlapStrategy strategy = Smart;

    static Serialize::Registrator s_registrator;
};

} // namespace Transition
