#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Types {
class String;
}

namespace Timeline {
class Object;
}

namespace State {

// Save, undo and clipboard state of one project target (a timeline). Run-time state: the archive
// holds its header only, the text log its fields.
template <class T> class Object : public Serialize::ISerializable, public PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    T const* target = nullptr;
    Types::String const* savePath = nullptr;
    Types::String const* autoSavePath = nullptr;
    bool canUndo = false;
    bool canRedo = false;
    bool canPaste = false;
    bool isSaved = false; // no unsaved changes
    bool isAutoSaved = false; // the current state is in the automatic save

    static Serialize::Registrator s_registrator;
};

template <> Serialize::Registrator Object<Timeline::Object>::s_registrator;
extern template class Object<Timeline::Object>;

} // namespace State
