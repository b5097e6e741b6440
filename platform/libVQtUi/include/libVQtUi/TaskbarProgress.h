#pragma once

#include <memory>

class QWindow;

namespace Vorlix::Gui {

// Progress of a long task on the program's icon in the dock or task manager. On Linux it is announced on the
// session bus as the launcher entry of the program's desktop file; without a session bus it shows nothing.
// Deleting it removes the progress.
class TaskbarProgress
{
public:
    explicit TaskbarProgress(QWindow* window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // Busy, without a known fraction.
    void SetIndeterminate();
    // The fraction done, 0 to 1 (clamped).
    void SetProgress(double fraction);
    // The task ended by a failure: the progress stays where it was, marked for attention.
    void Stop();
    // Removes the progress.
    void Reset();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Gui
