#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <map>

namespace Types {
class String;
}

namespace Timeline {
class Object;
}

namespace State {

// Progress and outcome of loading a project into a target. Run-time state: the archive holds its
// header only, the text log its fields.
template <class T> class LoadState : public Serialize::ISerializable, public PubSub::Object
{
public:
    SERIALIZE_RECORD(LoadState);

    T const* target = nullptr;
    Types::String const* path = nullptr;
    bool isStarted = false;
    bool isFinished = false;
    bool isAborted = false;
    bool isFailed = false;
    bool isObsolete = false; // written by an older version
    bool isAdapted = false; // upgraded while loading
    bool isStabilizedMissing = false; // a clip plays its original file: the stabilized one is gone
    // Missing media paths and the paths the user pointed to instead.
    std::map<Types::String const*, Types::String const*> invalidPath2updatedPath;

    static Serialize::Registrator s_registrator;
};

template <> Serialize::Registrator LoadState<Timeline::Object>::s_registrator;
extern template class LoadState<Timeline::Object>;

} // namespace State
