#pragma once

// What a graphics view shows, in the accessibility tree of the window that holds the view.
namespace SceneAccessibility {

// Installs, once, the accessible interfaces that make a widget embedded in a view's scene, and a
// menu the view pops up, children of the view's viewport instead of windows of their own; the
// application then lists such widgets no more among its windows.
void install();

} // namespace SceneAccessibility
