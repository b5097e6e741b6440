#pragma once

#include "Module/Capturing/Executer/Checker/IChecker.h"
#include "Module/Capturing/Executer/Checker/IPreparer.h"

#include <corebase/IoPath.h>
#include <corebase/NotNull.h>

#include <functional>
#include <memory>

class QString;

namespace Vorlix::App {
class ILinksManager;
}
namespace Vorlix::Tarnwell {
class PathsSettings;
}
namespace Vorlix::Tarnwell::UI {
class ParentProvider;
}

namespace Vorlix::TW::Module::Capturing {

// Refuses a recording when the volume of the results folder is nearly full or the folder cannot be reached.
class DiskSpace : public IChecker, public IPreparer
{
public:
    // Free bytes of the volume that holds a path.
    using FreeSpaceQuery = std::function<long long(ioPath const&)>;
    // Less than this, or exactly this, refuses the start.
    static constexpr long long MinimumFreeBytes = 200000000;

    // A null service throws std::logic_error. Without a query the volume itself is asked.
    DiskSpace(std::shared_ptr<Tarnwell::PathsSettings> const& paths, std::shared_ptr<App::ILinksManager> const& links,
        std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent, FreeSpaceQuery freeSpace = {});

    // Measured at the nearest existing folder of the results path; a refusal is shown before it is returned.
    bool Check() override;
    bool Activate() override;
    // Nothing to undo.
    bool Deactivate() override;

private:
    void ShowRefusal(QString const& message) const;

    NotNull<std::shared_ptr<Tarnwell::PathsSettings>> m_paths;
    NotNull<std::shared_ptr<App::ILinksManager>> m_links;
    NotNull<std::shared_ptr<Tarnwell::UI::ParentProvider>> m_parent;
    FreeSpaceQuery m_freeSpace;
};

} // namespace Vorlix::TW::Module::Capturing
