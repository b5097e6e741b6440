#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Vorlix::Core {

// A rational number such as a frame rate (30000/1001).
struct Ratio
{
    long long num = 0;
    long long den = 1;

    bool operator==(const Ratio& other) const { return num == other.num && den == other.den; }
    bool operator!=(const Ratio& other) const { return !(*this == other); }
};

// A named node of a settings tree: an optional value and ordered named children. Format descriptions
// and stream settings are exchanged as such trees and read by their tags.
class Property
{
public:
    using Value = std::variant<std::monostate, bool, long long, double, std::string, Ratio>;

    Property() = default;
    explicit Property(std::string name);
    Property(std::string name, Value value);

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const Value& GetValue() const { return m_value; }
    void SetValue(Value value) { m_value = std::move(value); }
    bool HasValue() const { return !std::holds_alternative<std::monostate>(m_value); }

    // Typed reads; numbers convert between integer and floating point, nothing else converts.
    std::optional<long long> GetInt() const;
    std::optional<double> GetDouble() const;
    std::optional<bool> GetBool() const;
    std::optional<std::string> GetString() const;
    std::optional<Ratio> GetRatio() const;

    bool HasChild(const std::string& name) const { return FindChild(name) != nullptr; }
    const Property* FindChild(const std::string& name) const;
    Property* FindChild(const std::string& name);
    // The child of that name, created empty when missing.
    Property& operator[](const std::string& name);
    // Replaces a child of the same name or appends a new one.
    Property& SetChild(const std::string& name, Value value);
    bool RemoveChild(const std::string& name);
    const std::vector<Property>& GetChildren() const { return m_children; }

    bool operator==(const Property& other) const;
    bool operator!=(const Property& other) const { return !(*this == other); }

private:
    std::string m_name;
    Value m_value;
    std::vector<Property> m_children;
};

} // namespace Vorlix::Core
