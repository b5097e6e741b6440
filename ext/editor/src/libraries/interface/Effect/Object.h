#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <QString>

#include <cstdint>
#include <string>

namespace Effect {

// Video effects and audio filters are processed by different engines.
enum Type : int { Video = 0, Audio = 1 };

// An effect applied to a clip or listed in a catalogue. Concrete effects derive from VideoEffect or
// from the audio filter base and archive their own parameters after this part.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    virtual Type type() const;
    virtual int impl() const;

    // Drag-and-drop types of effect records.
    static QString const videoMimeType;
    static QString const audioMimeType;

    // The effect type id, which selects the processing effect. Hides the object id of the
    // archive base on purpose: reach that through Serialize::ISerializable.
    uint32_t id = 0;
    uint32_t uniqueId = 0;
    std::string tag; // text key naming the effect or its preset
    std::string description; // key of the description text

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
