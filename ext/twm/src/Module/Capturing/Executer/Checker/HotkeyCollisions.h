#pragma once

#include "Module/Capturing/Executer/Checker/IChecker.h"

#include <corebase/NotNull.h>

#include <memory>

namespace Vorlix::App {
class ILinksManager;
}
namespace Vorlix::Tarnwell {
class GlobalHotkeyManager;
}
namespace Vorlix::Tarnwell::UI {
class ParentProvider;
}

namespace Vorlix::TW::Module::Capturing {

// Warns when a desktop-wide hotkey of ours is already held by the system, so pressing it would never reach us.
class HotkeyCollisions : public IChecker
{
public:
    // A null service throws std::logic_error.
    HotkeyCollisions(std::shared_ptr<Tarnwell::GlobalHotkeyManager> const& hotkeys,
        std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent);

    // No collision: true without a box. Otherwise "Change Shortcuts" opens the shortcut settings and refuses;
    // anything else (also closing the box) lets the start go on.
    bool Check() override;

private:
    NotNull<std::shared_ptr<Tarnwell::GlobalHotkeyManager>> m_hotkeys;
    NotNull<std::shared_ptr<App::ILinksManager>> m_links;
    NotNull<std::shared_ptr<Tarnwell::UI::ParentProvider>> m_parent;
};

} // namespace Vorlix::TW::Module::Capturing
