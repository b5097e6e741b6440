#include "Capture/ProjectManager.h"

#include "Capture/FolderProject.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vorlix::Tarnwell {

namespace {

const char* const kProjectExtension = "vtwproj";
const char* const kRecordingExtension = "vrec";

std::string DefaultName()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("'Capture' yyyy-MM-dd hh.mm.ss")).toStdString();
}

template <class E> [[noreturn]] void Fail(const ioPath& path)
{
    throw E(path);
}

} // namespace

ProjectManager::ProjectManager(NameSource names)
    : m_names(names ? std::move(names) : NameSource(&DefaultName))
{ }

ProjectManager::~ProjectManager() = default;

std::vector<std::string> ProjectManager::GetVideoProjectExtensions() const
{
    return {std::string(".") + kProjectExtension};
}

std::vector<std::string> ProjectManager::GetImageProjectExtensions() const
{
    // The capture program keeps no image projects.
    return {};
}

bool ProjectManager::IsVideoProject(const ioPath& path) const
{
    const QFileInfo info(QString::fromStdString(path.string()));
    return info.isDir() && info.suffix() == QLatin1String(kProjectExtension);
}

bool ProjectManager::IsImageProject(const ioPath&) const
{
    return false;
}

void ProjectManager::CreateProject(const ioPath& folder)
{
    const ioPath path = folder / (m_names() + "." + kProjectExtension);
    const QString dir = QString::fromStdString(path.string());
    const QFileInfo info(dir);
    // A dangling link counts as taken too: creating through it would write somewhere else.
    if (info.exists() || info.isSymLink())
        Fail<IProject::ProjectAlreadyExistsException>(path);
    if (!QDir().mkpath(dir))
        Fail<IProject::CanNotCreateDirForProjectException>(path);

    // The recordings are written later by other code: find out now whether the folder takes files.
    QFile probe(dir + QStringLiteral("/.probe"));
    if (!probe.open(QIODevice::WriteOnly)) {
        QDir().rmdir(dir);
        Fail<IProject::CanNotCreateProjectFileException>(path);
    }
    probe.close();
    probe.remove();

    m_current = std::make_shared<FolderProject>(path, kRecordingExtension, std::string());
}

std::shared_ptr<IProject> ProjectManager::GetCurrentProject() const
{
    return m_current;
}

void ProjectManager::CloseCurrentProject(bool removeProject)
{
    const std::shared_ptr<IProject> project = std::move(m_current);
    m_current.reset();
    if (project && removeProject)
        project->Remove(true);
}

} // namespace Vorlix::Tarnwell
