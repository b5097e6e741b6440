#pragma once

#include <formatconf/Property.h>

#include <string>

namespace Vorlix::Core {

// Text form of a property tree that keeps names, values, value types and the order of children.
class PropertySerializer
{
public:
    static std::string Serialize(const Property& property);
    // Reads text into property. On a reading error it stops and returns false; what was read before
    // the error stays in property.
    static bool Deserialize(const std::string& text, Property& property);
};

} // namespace Vorlix::Core
