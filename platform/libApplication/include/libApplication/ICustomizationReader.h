#pragma once

#include <string>

namespace Vorlix::App {

// Reads single values of the product edition's customization by key name. Texts are UTF-8.
class ICustomizationReader
{
public:
    virtual ~ICustomizationReader() = default;

    // The value stored under key; empty when nothing is configured.
    virtual std::string GetString(const std::string& key) const = 0;
};

} // namespace Vorlix::App
