#include "Task/View.h"

namespace Task {

View::View() = default;
View::~View() = default;

void View::changed(Task::Object const* task, Task::Object const* before, Task::Object const* after)
{
    if (before->type != after->type)
        typeChanged(task);
    if (before->executor != after->executor)
        executorChanged(task);
    // Plain inequality on purpose: a NaN progress reports a change every time.
    if (before->progress != after->progress)
        progressChanged(task);
    if (before->state != after->state) {
        switch (after->state) {
        case Object::Started:
            taskStarted(task);
            break;
        case Object::Cancelled:
            taskCancelled(task);
            break;
        case Object::Finished:
            taskFinished(task);
            break;
        case Object::Waiting:
            break;
        }
    }
}

void View::typeChanged(Task::Object const*)
{
    typeChanged();
}

void View::executorChanged(Task::Object const*)
{
    executorChanged();
}

void View::progressChanged(Task::Object const*)
{
    progressChanged();
}

void View::taskStarted(Task::Object const*)
{
    taskStarted();
}

void View::taskCancelled(Task::Object const*)
{
    taskCancelled();
}

void View::taskFinished(Task::Object const*)
{
    taskFinished();
}

} // namespace Task
