#pragma once

namespace Vorlix::App {

// Ends the program on SIGTERM (a logout, a service manager, `kill`) the way its own quit does: the event
// loop is left and everything is torn down as usual, instead of dying in the signal. Call once, after the
// application object exists.
void QuitOnTerminationSignal();

} // namespace Vorlix::App
