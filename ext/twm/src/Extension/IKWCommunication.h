#pragma once

#include "Extension/IExtension.h"

#include <functional>
#include <memory>

namespace Vorlix {
class ioPath;
}
namespace Vorlix::Tarnwell {
class IProject;
}

namespace Vorlix::TW::Extension {

// The link to the editor. Of each pair of callbacks the first runs when the editor took the request, the
// second when it is unreachable or refuses.
class IKWCommunication : public IExtension
{
public:
    virtual bool IsStartedFromKW() = 0;
    virtual bool IsConnectedToKW() = 0;
    virtual bool IsAvailableKW() = 0;
    virtual void AddProjectInKW(std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()> success,
        std::function<void()> failure)
        = 0;
    virtual void AddProjectInKW(ioPath const& path, std::function<void()> success, std::function<void()> failure) = 0;
    virtual void OpenKWProject(ioPath const& path, std::function<void()> success, std::function<void()> failure) = 0;
    virtual void RunKW(std::function<void()> success, std::function<void()> failure) = 0;
};

} // namespace Vorlix::TW::Extension
