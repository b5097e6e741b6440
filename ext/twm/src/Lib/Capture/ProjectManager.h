#pragma once

#include <functional>

#include "Capture/IProjectManager.h"

namespace Vorlix::Tarnwell {

// Projects as the editor takes them in: a folder "<name>.vtwproj" whose recordings "*.vrec" lie directly
// inside it.
class ProjectManager : public IProjectManager
{
public:
    // Gives the name of the next project (UTF-8, without the folder's extension); by default the local date
    // and time.
    using NameSource = std::function<std::string()>;

    explicit ProjectManager(NameSource names = NameSource());
    ~ProjectManager() override;

    std::vector<std::string> GetVideoProjectExtensions() const override;
    std::vector<std::string> GetImageProjectExtensions() const override;
    bool IsVideoProject(const ioPath& path) const override;
    bool IsImageProject(const ioPath& path) const override;

    void CreateProject(const ioPath& folder) override;
    std::shared_ptr<IProject> GetCurrentProject() const override;
    void CloseCurrentProject(bool removeProject) override;

private:
    NameSource m_names;
    std::shared_ptr<IProject> m_current;
};

} // namespace Vorlix::Tarnwell
