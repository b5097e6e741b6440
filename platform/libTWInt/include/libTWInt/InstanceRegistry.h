#pragma once

#include <map>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace Vorlix::Tarnwell {

// Live objects of the process by the name of an interface they implement, for code that cannot be
// handed them (the file manager looks up the running recording this way). Objects are not owned:
// they register when they are made and unregister before they go.
class InstanceRegistry
{
public:
    // The process's registry.
    static InstanceRegistry* Instance();
    // The qualified name of a type from its typeid name ("Vorlix::Tarnwell::ICaptureInfo").
    static std::string Demangle(const char* name);

    template <class T> static void Register(T* object)
    {
        if (InstanceRegistry* registry = Instance())
            registry->DoRegister(Demangle(typeid(T).name()), object);
    }
    template <class T> static void Unregister(T* object)
    {
        if (InstanceRegistry* registry = Instance())
            registry->DoUnregister(Demangle(typeid(T).name()), object);
    }
    // The object registered last under T that is still registered, or null.
    template <class T> static T* Get()
    {
        InstanceRegistry* registry = Instance();
        return registry ? static_cast<T*>(registry->DoFind(Demangle(typeid(T).name()))) : nullptr;
    }

    // The same object under the same key counts once.
    void DoRegister(const std::string& key, void* object);
    void DoUnregister(const std::string& key, void* object);
    void* DoFind(const std::string& key) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<void*>> m_objects;
};

} // namespace Vorlix::Tarnwell
