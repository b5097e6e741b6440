#pragma once

namespace Vorlix::TW {

// A module's extension that may hold the program back from quitting.
class ICanQuit
{
public:
    virtual ~ICanQuit() = default;
    virtual bool CanQuit() const = 0;
};

} // namespace Vorlix::TW
