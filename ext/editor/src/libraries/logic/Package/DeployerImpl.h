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
// task has finished.
class Deployer::Impl : public Task::View, public PubSub::Publisher<StorageUpdateRequest>
{
public:
    Impl();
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
    struct Pending
    {
        std::unique_ptr<DeployTask> executor;
        QString uuid;
    };

    std::map<Task::Object const*, Pending> m_pending;
    std::unique_ptr<Vorlix::Util::Scheduler<Impl>> m_reaper;
};

} // namespace Package
