#pragma once

#include "Overlay/Item.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <QString>

#include <deque>
#include <string>

namespace Overlay {

// A title, callout or sticker: items in drawing order and the animation script that moves them.
// Owns its items.
class Preset : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    // A copy copies every field, each item by its own copy, and takes a fresh object id.
    SERIALIZE_RECORD(Preset);

    // Drag-and-drop type of presets.
    static QString const mimeType;

    int type = 0; // 1 title, 2 callout, 3 sticker
    std::string scriptId; // animation script that plays the preset
    double scriptSpeed = 1.0;
    std::deque<Item> items; // drawing order
    std::string tag; // text key naming the preset
    std::string description; // key of the description text

    static Serialize::Registrator s_registrator;
};

// Whether an edit changed anything that plays: "type", "tag" and "description" take no part.
bool operator==(Preset const& a, Preset const& b);
bool operator!=(Preset const& a, Preset const& b);

} // namespace Overlay
