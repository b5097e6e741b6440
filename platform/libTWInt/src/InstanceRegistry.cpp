#include "libTWInt/InstanceRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Vorlix::Tarnwell {

InstanceRegistry* InstanceRegistry::Instance()
{
    static InstanceRegistry registry;
    return &registry;
}

std::string InstanceRegistry::Demangle(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

void InstanceRegistry::DoRegister(const std::string& key, void* object)
{
    if (!object)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<void*>& objects = m_objects[key];
    if (std::find(objects.begin(), objects.end(), object) == objects.end())
        objects.push_back(object);
}

void InstanceRegistry::DoUnregister(const std::string& key, void* object)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_objects.find(key);
    if (found == m_objects.end())
        return;
    std::vector<void*>& objects = found->second;
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    if (objects.empty())
        m_objects.erase(found);
}

void* InstanceRegistry::DoFind(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_objects.find(key);
    return found == m_objects.end() || found->second.empty() ? nullptr : found->second.back();
}

} // namespace Vorlix::Tarnwell
