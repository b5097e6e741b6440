#pragma once

#include "Task/View.h"

#include <QObject>

#include <array>
#include <memory>

namespace Task {

// Runs the editor's long jobs on pooled worker threads. Nobody calls it: clients add Task::Object
// records through their Task::View, one of three queues (one per task type) takes and runs them,
// and reports progress and the end of the run by changing the records on the GUI thread.
class Controller : public QObject, public Task::View
{
    Q_OBJECT
public:
    class TaskQueue;

    // The run limits and pools follow the number of processor threads, read once here.
    explicit Controller(QObject* parent = nullptr);
    ~Controller() override;

signals:
    // Some queue has work (a waiting task or a running one whose task is still there).
    void isBusy();
    // No queue has work any more.
    void isIdle();

protected:
    // The queues take the tasks; the controller itself never does.
    void addRequested(Task::Object* task) override;

private:
    friend class TaskQueue;
    void updateBusyStatus();

    // In type order; destroyed in reverse.
    std::array<std::unique_ptr<TaskQueue>, 3> m_queues;
    bool m_busy = false;
};

} // namespace Task
