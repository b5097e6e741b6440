#pragma once

#include <memory>
#include <string>
#include <vector>

#include <corebase/IoPath.h>

#include "Capture/IProject.h"

namespace Vorlix::Tarnwell {

// Makes and keeps the capture program's projects, and tells the project files it can open.
class IProjectManager
{
public:
    virtual ~IProjectManager() = default;

    // Extensions with their dot (".ext"), UTF-8.
    virtual std::vector<std::string> GetVideoProjectExtensions() const = 0;
    virtual std::vector<std::string> GetImageProjectExtensions() const = 0;
    virtual bool IsVideoProject(const ioPath& path) const = 0;
    virtual bool IsImageProject(const ioPath& path) const = 0;

    // A new project in `folder`, which becomes the current one. Throws IProject::ProjectAlreadyExistsException,
    // IProject::CanNotCreateDirForProjectException or IProject::CanNotCreateProjectFileException.
    virtual void CreateProject(const ioPath& folder) = 0;
    virtual std::shared_ptr<IProject> GetCurrentProject() const = 0;
    // Forgets the current project; with `removeProject` its recordings and folder are deleted too.
    virtual void CloseCurrentProject(bool removeProject) = 0;
};

} // namespace Vorlix::Tarnwell
