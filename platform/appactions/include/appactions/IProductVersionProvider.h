#pragma once

#include <corebase/Version.h>

namespace Vorlix::App {

// Implemented by customization managers that know the product version (it feeds the program identity).
class IProductVersionProvider
{
public:
    virtual ~IProductVersionProvider() = default;
    virtual Core::Version GetProductVersion() const = 0;
};

} // namespace Vorlix::App
