#include "formatconf/Property.h"

#include <algorithm>

namespace Vorlix::Core {

Property::Property(std::string name)
    : m_name(std::move(name))
{ }

Property::Property(std::string name, Value value)
    : m_name(std::move(name))
    , m_value(std::move(value))
{ }

std::optional<long long> Property::GetInt() const
{
    if (const auto* value = std::get_if<long long>(&m_value))
        return *value;
    if (const auto* value = std::get_if<double>(&m_value))
        return static_cast<long long>(*value);
    if (const auto* value = std::get_if<bool>(&m_value))
        return *value ? 1 : 0;
    return std::nullopt;
}

std::optional<double> Property::GetDouble() const
{
    if (const auto* value = std::get_if<double>(&m_value))
        return *value;
    if (const auto* value = std::get_if<long long>(&m_value))
        return static_cast<double>(*value);
    if (const auto* value = std::get_if<Ratio>(&m_value); value && value->den != 0)
        return static_cast<double>(value->num) / static_cast<double>(value->den);
    return std::nullopt;
}

std::optional<bool> Property::GetBool() const
{
    if (const auto* value = std::get_if<bool>(&m_value))
        return *value;
    if (const auto* value = std::get_if<long long>(&m_value))
        return *value != 0;
    return std::nullopt;
}

std::optional<std::string> Property::GetString() const
{
    if (const auto* value = std::get_if<std::string>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<Ratio> Property::GetRatio() const
{
    if (const auto* value = std::get_if<Ratio>(&m_value))
        return *value;
    if (const auto* value = std::get_if<long long>(&m_value))
        return Ratio {*value, 1};
    return std::nullopt;
}

const Property* Property::FindChild(const std::string& name) const
{
    const auto found = std::find_if(
        m_children.begin(), m_children.end(), [&](const Property& child) { return child.m_name == name; });
    return found == m_children.end() ? nullptr : &*found;
}

Property* Property::FindChild(const std::string& name)
{
    return const_cast<Property*>(static_cast<const Property*>(this)->FindChild(name));
}

Property& Property::operator[](const std::string& name)
{
    if (Property* child = FindChild(name))
        return *child;
    m_children.emplace_back(name);
    return m_children.back();
}

Property& Property::SetChild(const std::string& name, Value value)
{
    Property& child = (*this)[name];
    child.m_value = std::move(value);
    return child;
}

bool Property::RemoveChild(const std::string& name)
{
    const auto found = std::find_if(
        m_children.begin(), m_children.end(), [&](const Property& child) { return child.m_name == name; });
    if (found == m_children.end())
        return false;
    m_children.erase(found);
    return true;
}

bool Property::operator==(const Property& other) const
{
    return m_name == other.m_name && m_value == other.m_value && m_children == other.m_children;
}

} // namespace Vorlix::Core

#include "formatconf/Statistics.h"

namespace Vorlix::Core {

Property GetRootItem()
{
    return Property("root");
}

Property MakeStatistics(const std::string& name, long long count, long long timeUs)
{
    Property node(name);
    node.SetChild("count", count);
    node.SetChild("time", timeUs);
    return node;
}

} // namespace Vorlix::Core
