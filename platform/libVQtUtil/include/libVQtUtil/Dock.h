#pragma once

#include <functional>

namespace Vorlix::Util {

// The program's dock icon. Linux desktops have no dock: the callback is kept for the platform that calls it,
// and nothing here ever runs it. GUI thread only.
class Dock
{
public:
    static Dock& GetInstance();

    // Replaces the one stored callback; an empty one clears it.
    void SetOnDockClickedCallback(std::function<void()> callback);
    std::function<void()> const& GetOnDockClickedCallback() const { return m_onClicked; }

private:
    Dock() = default;

    std::function<void()> m_onClicked;
};

} // namespace Vorlix::Util
