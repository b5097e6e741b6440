#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <map>

namespace BeatDetection {

// The beat analysis of a clip's media: the beats by time with their strength, and the interval to
// which the ruler thins them.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    Object(Object&& other);
    Object& operator=(Object&& other);

    long long interval = 2000; // ms
    std::map<long long, double> beats; // time in the clip's source to strength

    static Serialize::Registrator s_registrator;
};

} // namespace BeatDetection
