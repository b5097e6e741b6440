#include "Serialize/ObjectFactory.h"

#include "Serialize/ISerializable.h"

#include <map>
#include <stdexcept>
#include <string>

namespace Serialize {

class ObjectFactory::Registry
{
public:
    ~Registry()
    {
        for (auto& entry : creators)
            delete entry.second;
    }

    static Registry& instance()
    {
        static Registry registry;
        return registry;
    }

    std::map<std::string, BaseCreator const*> creators;
};

namespace {
std::string unregisteredText(char const* name)
{
    return std::string("Unregistred object type detected: ") + (name ? name : "");
}
} // namespace

BaseCreator::~BaseCreator() = default;

ObjectFactory::ObjectFactory()
    : m_registry(&Registry::instance())
{ }

ObjectFactory::~ObjectFactory() = default;

ISerializable* ObjectFactory::CreateObject(char const* name) const
{
    auto const it = m_registry->creators.find(name ? name : "");
    if (it == m_registry->creators.end())
        throw std::domain_error(unregisteredText(name));
    return it->second->CreateObject();
}

void ObjectFactory::RegisterType(char const* name, BaseCreator const* creator)
{
    std::string const key(name ? name : "");
    if (m_registry->creators.count(key))
        throw std::domain_error("Some class already registered with name " + key);
    m_registry->creators.emplace(key, creator);
}

void ObjectFactory::UnregisterType(char const* name)
{
    auto const it = m_registry->creators.find(name ? name : "");
    if (it == m_registry->creators.end())
        throw std::domain_error(unregisteredText(name));
    m_registry->creators.erase(it);
}

Registrator::Registrator(char const* name, BaseCreator const* creator)
{
    ObjectFactory().RegisterType(name, creator);
}

Registrator::Registrator(bool)
{ }

} // namespace Serialize
