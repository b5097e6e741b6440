#pragma once

#include "Task/Object.h"

#include <QString>

namespace Package {

// Unpacks one package file into its deployment folder, on a task thread. The folder appears only
// when the whole package was extracted.
class DeployTask : public Task::Object::Executor
{
public:
    DeployTask(QString packagePath, QString targetFolder);
    ~DeployTask() override;

    void execute(Task::Object::Reporter* reporter) override;

    QString const& packagePath() const;
    QString const& targetFolder() const;
    // Whether the last run put the folder in place; read after the task has finished.
    bool succeeded() const;

private:
    QString const m_packagePath;
    QString const m_targetFolder;
    bool m_succeeded = false;
};

} // namespace Package
