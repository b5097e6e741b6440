#pragma once

#include <memory>
#include <string>
#include <vector>

#include <corebase/IoPath.h>
#include <corebase/NotNull.h>

namespace Vorlix::Tarnwell {
class IProjectManager;
}

namespace Vorlix::Tarnwell::UI {

// Which files count as projects the selector may open.
class IProjectSelectionStrategy
{
public:
    virtual ~IProjectSelectionStrategy() = default;

    // With their dot (".ext"), UTF-8.
    virtual std::vector<std::string> GetSelectableExtensions() const = 0;
    virtual bool CanSelectProject(const ioPath& path) const = 0;
};

class AbstractSelectionStrategy : public IProjectSelectionStrategy
{
protected:
    explicit AbstractSelectionStrategy(const std::shared_ptr<IProjectManager>& manager);

    NotNull<std::shared_ptr<IProjectManager>> m_manager;
};

class VideoProjectSelectionStrategy : public virtual AbstractSelectionStrategy
{
public:
    explicit VideoProjectSelectionStrategy(const std::shared_ptr<IProjectManager>& manager);

    std::vector<std::string> GetSelectableExtensions() const override;
    bool CanSelectProject(const ioPath& path) const override;
};

class ImageProjectSelectionStrategy : public virtual AbstractSelectionStrategy
{
public:
    explicit ImageProjectSelectionStrategy(const std::shared_ptr<IProjectManager>& manager);

    std::vector<std::string> GetSelectableExtensions() const override;
    bool CanSelectProject(const ioPath& path) const override;
};

class VideoAndImageProjectSelectionStrategy : public VideoProjectSelectionStrategy, public ImageProjectSelectionStrategy
{
public:
    explicit VideoAndImageProjectSelectionStrategy(const std::shared_ptr<IProjectManager>& manager);

    // The video extensions, then the image ones.
    std::vector<std::string> GetSelectableExtensions() const override;
    // The image query is asked only when the path is no video project.
    bool CanSelectProject(const ioPath& path) const override;
};

} // namespace Vorlix::Tarnwell::UI
