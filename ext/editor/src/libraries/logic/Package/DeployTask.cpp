#include "Package/DeployTask.h"

namespace Package {

DeployTask::DeployTask(QString packagePath, QString targetFolder)
    : m_packagePath(std::move(packagePath))
    , m_targetFolder(std::move(targetFolder))
{ }

DeployTask::~DeployTask() = default;

void DeployTask::execute(Task::Object::Reporter*)
{ }

QString const& DeployTask::packagePath() const
{
    return m_packagePath;
}

QString const& DeployTask::targetFolder() const
{
    return m_targetFolder;
}

bool DeployTask::succeeded() const
{
    return m_succeeded;
}

} // namespace Package
