#pragma once

#include <memory>

#include "UI/ProjectSelector/IProjectSelector.h"

namespace Vorlix::App {
class ICustomizationManager;
}

namespace Vorlix::Tarnwell {
class PathsSettings;
}

namespace Vorlix::Tarnwell::UI {

class IProjectSelectionStrategy;
class ParentProvider;

// Asks for a project in a file dialog that offers the strategy's project types, opened in the results
// folder over the current parent window; a refused file is reported in an alert. GUI thread only.
class DialogProjectSelector : public IProjectSelector
{
public:
    // Every argument must be non-null (std::logic_error otherwise).
    DialogProjectSelector(const std::shared_ptr<IProjectSelectionStrategy>& strategy,
        const std::shared_ptr<App::ICustomizationManager>& customization, const std::shared_ptr<PathsSettings>& paths,
        const std::shared_ptr<ParentProvider>& parents);
    ~DialogProjectSelector() override;

    bool CanSelectProject(const ioPath& path) const override;
    std::string SelectProjectPath() override;
    void AbortProjectSelection() override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Tarnwell::UI
