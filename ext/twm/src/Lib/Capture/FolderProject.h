#pragma once

#include <string>

#include "Capture/IProject.h"

namespace Vorlix::Tarnwell {

// A project that is a folder: the project file and one output file per group inside it
// ("<group>.<extension>", "capture" for the unnamed group), video and audio of a group in one file.
// Without a project file name the folder itself is the project's path.
class FolderProject : public IProject
{
public:
    // `extension` without the dot ("mkv", "mp4").
    FolderProject(const ioPath& folder, std::string extension, std::string projectFileName = "project.twp");

    ioPath GetPath() const override;
    ioPath GetOutputPath(OutputKind kind, const std::string& group) const override;
    std::int64_t GetSize() const override;
    void Remove(bool removeFolder) override;

private:
    ioPath m_folder;
    std::string m_extension;
    std::string m_projectFileName;
};

} // namespace Vorlix::Tarnwell
