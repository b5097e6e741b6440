#include "Stabilization/Controller.h"

#include "Stabilization/FileStabilizer.h"
#include "Stabilization/ICreatorFileStabilizer.h"
#include "Task/EndedTasks.h"
#include "Types/String.h"

#include <Settings.h>

#include <QDir>
#include <QRegularExpression>

#include <typeinfo>

namespace Stabilization {

namespace {

// Only the encoding targets the stabilizer names itself: the folder is the user's and may hold other
// ".temp" files.
void removeStaleTemporaryFiles()
{
    QString const folder = Settings::stabilizedFilePath();
    if (folder.isEmpty())
        return;
    QRegularExpression const own(QStringLiteral("^[0-9A-F]{32}-\\d+\\.mp4\\.%1$").arg(TEMP_EXTENSION));
    QDir const dir(folder);
    for (QString const& name : dir.entryList({QStringLiteral("*.%1").arg(TEMP_EXTENSION)}, QDir::Files, QDir::Name)) {
        if (own.match(name).hasMatch())
            QFile::remove(folder + QDir::separator() + name);
    }
}

} // namespace

Controller::Controller(ICreatorFileStabilizer* factory)
    : PubSub::Agent("Stabilization::Controller")
    , m_factory(factory)
{
    subscribeAll(typeid(Types::String).name());
    removeStaleTemporaryFiles();
}

Controller::~Controller() = default;

void Controller::notify(FileStabilizeRequest const& request)
{
    if (!request.object || !m_factory)
        return;
    FileStabilizer* stabilizer = m_factory->CreateFileStabilizer(
        *request.object, request.videoStreamIndex, request.audioStreamIndex, request.settings, request.duration);
    if (!stabilizer)
        return;
    auto* task = new Task::Object;
    task->type = Task::Object::Computing;
    task->priority = 1;
    task->state = Task::Object::Waiting;
    task->progress = 0.0;
    task->executor = stabilizer;
    addRequested(task, request.object, stabilizer);
}

void Controller::notify(FileStabilizeCancelRequest const& request)
{
    for (auto it = m_requesters.cbegin(); it != m_requesters.cend(); ++it) {
        if (it.value() != request.object)
            continue;
        Task::Object edited(*it.key());
        edited.state = Task::Object::Cancelled;
        doChange(it.key(), &edited);
        return;
    }
}

void Controller::progressChanged(Task::Object const* task)
{
    Types::String const* source = m_requesters.value(task);
    if (source)
        publish(FileStabilizeNotification(source, task->progress, nullptr, FileStabilizeNotification::Progress, 0));
}

void Controller::taskFinished(Task::Object const* task)
{
    if (FileStabilizer const* stabilizer = m_workers.value(task)) {
        Types::String const output(stabilizer->filePathOutput());
        int const result = stabilizer->result();
        int status = FileStabilizeNotification::Reused;
        if (task->state == Task::Object::Cancelled)
            status = FileStabilizeNotification::Cancelled;
        else if (output.isEmpty())
            status = FileStabilizeNotification::Failed;
        else if (result == FileStabilizer::Succeeded)
            status = FileStabilizeNotification::Produced;
        publishEnd(task, 1.0, &output, status, stabilizer->errorCode());
    }
    forgetEnded();
}

void Controller::taskCancelled(Task::Object const* task)
{
    publishEnd(task, task->progress, nullptr, FileStabilizeNotification::Cancelled, 0);
    forgetEnded();
}

void Controller::publishEnd(
    Task::Object const* task, double progress, Types::String const* output, int status, int code)
{
    if (Types::String const* source = m_requesters.value(task))
        publish(FileStabilizeNotification(source, progress, output, status, code));
}

} // namespace Stabilization
