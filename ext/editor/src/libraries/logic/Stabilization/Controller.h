#pragma once

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "Task/RequestedTasks.h"

#include <QObject>

namespace Stabilization {

class FileStabilizer;
class ICreatorFileStabilizer;

// Runs the stabilization requests of the bus as "Computing" tasks and reports their progress and end,
// routed by the path object of the source file. It never touches media itself. GUI thread only.
class Controller : public QObject,
                   public Task::RequestedTasks<Types::String, FileStabilizer const>,
                   public PubSub::Subscriber<FileStabilizeRequest, FileStabilizeCancelRequest>,
                   public PubSub::Publisher<FileStabilizeNotification>
{
    Q_OBJECT
public:
    // Also deletes what earlier runs of the program left of their encoding targets.
    explicit Controller(ICreatorFileStabilizer* factory);
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    void notify(FileStabilizeRequest const& request) override;
    void notify(FileStabilizeCancelRequest const& request) override;

protected:
    using Task::View::progressChanged;
    using Task::View::taskCancelled;
    using Task::View::taskFinished;
    void taskCancelled(Task::Object const* task) override;
    void taskFinished(Task::Object const* task) override;
    void progressChanged(Task::Object const* task) override;

private:
    void publishEnd(Task::Object const* task, double progress, Types::String const* output, int status, int code);

    ICreatorFileStabilizer* m_factory;
};

} // namespace Stabilization
