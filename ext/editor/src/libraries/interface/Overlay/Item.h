#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Types/Pen.h"
#include "Types/Transform.h"

#include <string>

namespace Overlay {

// One text, timer, SVG picture or video placed on the frame by an overlay preset.
class Item : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    // A copy copies every field; the copy, its transform and its pen take fresh object ids.
    SERIALIZE_RECORD(Item);

    // Kinds that have an item editor; other values are kept as they are.
    enum Type : int { Text = 1, Svg = 2, Timer = 4, Video = 8 };

    Type type = static_cast<Type>(0);
    std::string text; // rich text for text items
    Types::Transform transform; // placement on the frame
    std::string scriptRole; // role given by the animation script
    double editTime = 0.0;
    Types::Pen outline;
    bool editable = true;
    int features = 0; // per-kind flags
    double textWidth = 0.0;
    double arcRadius = 0.0;

    static Serialize::Registrator s_registrator;
};

// Whether an edit changed anything that shows: "editable" and "features" take no part.
bool operator==(Item const& a, Item const& b);
bool operator!=(Item const& a, Item const& b);

} // namespace Overlay
