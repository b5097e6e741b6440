#pragma once

#include "Package/Deployer.h"
#include "Package/StorageUpdateRequest.h"
#include "PubSub/Publisher.h"
#include "Task/View.h"

#include <Util/Scheduler.h>

#include <QString>

#include <map>
#include <memory>

namespace Package {

class DeployTask;

// The deployer's tasks: starts them, follows them, and publishes one storage update once every pending
// task has finished. The task controller must outlive it: its tasks are withdrawn when it goes.
class Deployer::Impl : public Task::View, public PubSub::Publisher<StorageUpdateRequest>
{
public:
    // `descriptorName`: the entry that an unpacked package must hold.
    explicit Impl(QString descriptorName);
    ~Impl() override;

    void unpack(QString const& path, QString const& uuid);
    // Whether a task for this uuid is waiting or running.
    bool isPending(QString const& uuid) const;

    void reapFinished();

protected:
    void taskFinished(Task::Object const* task) override;
    void taskCancelled(Task::Object const* task) override;
    void progressChanged(Task::Object const* task) override;

private:
    // The executor is held until its task leaves; the task controller deletes it with the task, or at the end
    // of a run still going on.
    struct Pending
    {
        std::unique_ptr<DeployTask> executor;
        QString uuid;
    };

    QString const m_descriptorName;
    std::map<Task::Object const*, Pending> m_pending;
    std::unique_ptr<Vorlix::Util::Scheduler<Impl>> m_reaper;
};

} // namespace Package
