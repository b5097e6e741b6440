#include "Util/App/AppMutexLocker.h"

namespace Vorlix::Util {

AppMutexLocker::AppMutexLocker(std::vector<std::string> names)
{
    for (std::string& name : names)
        m_locks.emplace(std::move(name), nullptr);
}

AppMutexLocker::~AppMutexLocker()
{
    for (auto& entry : m_locks)
        Unlock(entry.first);
}

bool AppMutexLocker::TryLockAppMutex()
{
    for (auto& [name, handle] : m_locks)
        handle = TryLock(name);
    return true;
}

void AppMutexLocker::UnlockAppMutex()
{
    for (auto& entry : m_locks)
        Unlock(entry.first);
}

std::unique_ptr<AppMutexLocker::Handle> AppMutexLocker::TryLock(const std::string& name)
{
    return std::make_unique<Handle>(Handle {name});
}

void AppMutexLocker::Unlock(const std::string& name)
{
    const auto found = m_locks.find(name);
    if (found != m_locks.end())
        found->second.reset();
}

std::map<std::string, bool> AppMutexLocker::GetLockState() const
{
    std::map<std::string, bool> state;
    for (const auto& [name, handle] : m_locks)
        state[name] = handle != nullptr;
    return state;
}

} // namespace Vorlix::Util
