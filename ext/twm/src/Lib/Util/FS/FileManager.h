#pragma once

#include <corebase/EventHandlerList.h>
#include <corebase/IoPath.h>

#include <memory>
#include <mutex>

namespace Vorlix::Tarnwell {

class IFileManagerObserver
{
public:
    virtual ~IFileManagerObserver() = default;
    virtual void OnFileExplored(const ioPath& path) = 0;
    virtual void OnFileMovedToTrash(const ioPath& path) = 0;
    virtual void OnFileRemoved(const ioPath& path) = 0;
};

class IFileManager : public Core::EventPublisher<IFileManagerObserver>
{
public:
    virtual bool ExploreFile(const ioPath& path) = 0;
    virtual bool MoveToTrash(const ioPath& path) = 0;
    virtual bool Remove(const ioPath& path) = 0;
    virtual bool Exists(const ioPath& path) = 0;
    virtual bool CreateDirectories(const ioPath& path) = 0;
};

// Reveals, trashes and removes files and tells its observers (in registration order, on the calling
// thread) of what it did; a failed operation tells nobody. The process's IFileManager in the instance
// registry while it lives.
class FileManager : public IFileManager
{
public:
    FileManager();
    ~FileManager() override;

    void RegisterEventHandler(IFileManagerObserver* observer) override;
    void UnregisterEventHandler(IFileManagerObserver* observer) override;

    bool ExploreFile(const ioPath& path) override;
    bool MoveToTrash(const ioPath& path) override;
    bool Remove(const ioPath& path) override;
    bool Exists(const ioPath& path) override;
    bool CreateDirectories(const ioPath& path) override;

private:
    std::recursive_mutex m_mutex;
};

} // namespace Vorlix::Tarnwell
