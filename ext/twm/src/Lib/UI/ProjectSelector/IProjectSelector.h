#pragma once

#include <string>

#include <corebase/IoPath.h>

namespace Vorlix::Tarnwell::UI {

// Asks the user for a project file to open.
class IProjectSelector
{
public:
    virtual ~IProjectSelector() = default;

    virtual bool CanSelectProject(const ioPath& path) const = 0;
    // The chosen project's path (UTF-8); empty when the user cancelled or the file was refused.
    virtual std::string SelectProjectPath() = 0;
    // Closes whatever the selection shows, so that a running SelectProjectPath returns empty.
    virtual void AbortProjectSelection() = 0;
};

} // namespace Vorlix::Tarnwell::UI
