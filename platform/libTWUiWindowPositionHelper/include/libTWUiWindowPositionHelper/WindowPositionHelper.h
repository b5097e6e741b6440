#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class QWidget;

namespace Vorlix::TW::UI {

// Places the program's windows where the user left them. Windows are told apart by object name (by class when
// they have none), so a window built anew opens where its predecessor was.
class WindowPositionHelper
{
public:
    WindowPositionHelper();
    ~WindowPositionHelper();
    WindowPositionHelper(WindowPositionHelper const&) = delete;
    WindowPositionHelper& operator=(WindowPositionHelper const&) = delete;

    // Moves the window to its remembered position when that still lies on a screen, otherwise centres it on
    // the screen under the cursor (the primary screen when there is none there); then calls `placed` with the
    // window and its new position.
    void UpdatePosition(QWidget* window, std::function<void(QWidget*, QPoint const&)> const& placed);

    // Remembers where the window is now.
    void UpdatePreviousPosition(QWidget* window);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::TW::UI
