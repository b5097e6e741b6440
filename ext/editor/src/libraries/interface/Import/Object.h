#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <QString>

#include <string>

namespace Import {

// An item of import content (sample music, sound, video, background): a media file on disk and,
// for content downloaded on demand, where it comes from.
class Object : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    enum Kind : int { Sound = 0, Music = 1, Video = 2, Background = 3 };

    // Drag-and-drop type of import items.
    static QString const mimeType;

    std::string tag; // text key naming the item
    std::string description; // key of the description text
    std::string location; // UTF-8 path of the media file
    std::string remoteUrl; // where downloadable content comes from; empty otherwise
    Kind kind = Sound;
    std::string category; // catalogue category

    static Serialize::Registrator s_registrator;
};

} // namespace Import
