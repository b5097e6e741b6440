#pragma once

namespace Vorlix::App {

// Ends the program on SIGTERM (a logout, a service manager, `kill`) the way its own quit does: the event
// loop is left and everything is torn down as usual, instead of dying in the signal. Call once, after the
// application object exists and before any window shows.
void QuitOnTerminationSignal();

// Whether the signal came already: one that came while a loop ran before the main one (a box at start-up)
// left only that loop, so the program does not enter its main loop.
bool TerminationRequested();

} // namespace Vorlix::App
