#include "UI/ProjectSelector/ProjectSelectionStrategies.h"

#include <Capture/IProjectManager.h>

namespace Vorlix::Tarnwell::UI {

AbstractSelectionStrategy::AbstractSelectionStrategy(const std::shared_ptr<IProjectManager>& manager)
    : m_manager(manager)
{ }

VideoProjectSelectionStrategy::VideoProjectSelectionStrategy(const std::shared_ptr<IProjectManager>& manager)
    : AbstractSelectionStrategy(manager)
{ }

std::vector<std::string> VideoProjectSelectionStrategy::GetSelectableExtensions() const
{
    return m_manager->GetVideoProjectExtensions();
}

bool VideoProjectSelectionStrategy::CanSelectProject(const ioPath& path) const
{
    return m_manager->IsVideoProject(path);
}

ImageProjectSelectionStrategy::ImageProjectSelectionStrategy(const std::shared_ptr<IProjectManager>& manager)
    : AbstractSelectionStrategy(manager)
{ }

std::vector<std::string> ImageProjectSelectionStrategy::GetSelectableExtensions() const
{
    return m_manager->GetImageProjectExtensions();
}

bool ImageProjectSelectionStrategy::CanSelectProject(const ioPath& path) const
{
    return m_manager->IsImageProject(path);
}

VideoAndImageProjectSelectionStrategy::VideoAndImageProjectSelectionStrategy(
    const std::shared_ptr<IProjectManager>& manager)
    : AbstractSelectionStrategy(manager)
    , VideoProjectSelectionStrategy(manager)
    , ImageProjectSelectionStrategy(manager)
{ }

std::vector<std::string> VideoAndImageProjectSelectionStrategy::GetSelectableExtensions() const
{
    std::vector<std::string> extensions = VideoProjectSelectionStrategy::GetSelectableExtensions();
    const std::vector<std::string> images = ImageProjectSelectionStrategy::GetSelectableExtensions();
    extensions.insert(extensions.end(), images.begin(), images.end());
    return extensions;
}

bool VideoAndImageProjectSelectionStrategy::CanSelectProject(const ioPath& path) const
{
    return VideoProjectSelectionStrategy::CanSelectProject(path)
        || ImageProjectSelectionStrategy::CanSelectProject(path);
}

} // namespace Vorlix::Tarnwell::UI
