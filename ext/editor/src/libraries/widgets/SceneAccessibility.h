#pragma once

// What a graphics view shows, in the accessibility tree of the window that holds the view.
namespace SceneAccessibility {

// Installs, once, the accessible interfaces that make a widget embedded in a view's scene a child of
// the view's viewport instead of a window of its own, and that make a context menu, while it shows, a
// popup among the application's windows, announced as it opens.
void install();

} // namespace SceneAccessibility
