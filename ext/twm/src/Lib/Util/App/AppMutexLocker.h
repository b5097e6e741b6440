#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorlix::Util {

class ILocker
{
public:
    virtual bool TryLockAppMutex() = 0;
    virtual void UnlockAppMutex() = 0;
    virtual ~ILocker() = default;
};

// A set of named application locks. No system-wide lock stands behind the names here: a handle is a
// placeholder, and taking a lock always succeeds.
class AppMutexLocker : public ILocker
{
public:
    struct Handle
    {
        std::string name;
    };

    explicit AppMutexLocker(std::vector<std::string> names);
    ~AppMutexLocker() override;

    bool TryLockAppMutex() override;
    void UnlockAppMutex() override;

    static std::unique_ptr<Handle> TryLock(const std::string& name);
    void Unlock(const std::string& name);

    // The names and whether each holds a handle.
    std::map<std::string, bool> GetLockState() const;

private:
    std::map<std::string, std::unique_ptr<Handle>> m_locks;
};

} // namespace Vorlix::Util
