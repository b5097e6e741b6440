#pragma once

namespace Vorlix::TW {

// Brings the active module's current window to the front (tray, dock and editor link ask for it).
class IShowActiveWindow
{
public:
    virtual ~IShowActiveWindow() = default;
    virtual void ShowActiveWindow() = 0;
};

} // namespace Vorlix::TW
