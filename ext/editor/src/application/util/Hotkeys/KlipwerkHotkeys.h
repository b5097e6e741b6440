#pragma once

#include <appactions/HotkeyHandler.h>

// The editor's own shortcuts, united with the platform's standard table by the application.
namespace KlipwerkHotkeys {

// A new copy of the table; it keeps no state.
Vorlix::App::HotkeyTable klipwerkHotkeys();

} // namespace KlipwerkHotkeys
