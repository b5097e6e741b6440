#pragma once

#include "Task/Object.h"

#include <QString>

namespace Package {

// Unpacks one package file into its deployment folder, on a task thread. The folder appears only
// when the whole package was extracted; an earlier folder of the same package is replaced only then.
class DeployTask : public Task::Object::Executor
{
public:
    // `descriptorName` is the entry every package holds; an extraction without it is not a package.
    DeployTask(QString packagePath, QString targetFolder, QString descriptorName);
    ~DeployTask() override;

    void execute(Task::Object::Reporter* reporter) override;

    QString const& packagePath() const;
    QString const& targetFolder() const;
    // Whether the last run put the folder in place; read after the task has finished.
    bool succeeded() const;

private:
    QString const m_packagePath;
    QString const m_targetFolder;
    QString const m_descriptorName;
    bool m_succeeded = false;
};

// Removes what deployments cut short (a crash, a kill) left in the deployment folder: hidden folders of packages
// being unpacked and replaced trees set aside. Only when no deployment of this program runs.
void removeDeploymentLeftovers(QString const& deploymentFolder);

} // namespace Package
