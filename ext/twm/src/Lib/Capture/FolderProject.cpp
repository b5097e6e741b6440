#include "Capture/FolderProject.h"

namespace Vorlix::Tarnwell {

FolderProject::FolderProject(const ioPath& folder, std::string extension, std::string projectFileName)
    : m_folder(folder)
    , m_extension(std::move(extension))
    , m_projectFileName(std::move(projectFileName))
{ }

ioPath FolderProject::GetPath() const
{
    return m_folder / m_projectFileName;
}

ioPath FolderProject::GetOutputPath(OutputKind, const std::string& group) const
{
    // Group names come from the builders, never from outside: they are plain words.
    const std::string stem = group.empty() ? std::string("capture") : group;
    return m_folder / (stem + "." + m_extension);
}

} // namespace Vorlix::Tarnwell
